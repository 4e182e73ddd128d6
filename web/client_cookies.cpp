/*
 * Connects each HTTP hop to one in-memory CookieStore, stamping every lookup and filing with the
 * current clock.
 */
#include "web/client_cookies.h"

#include <ctime>

#include "web/url.h"

namespace web {

using text::Text;

namespace {

// Seconds since the epoch, for the cookies' expiry.
int64_t NowSeconds() {
  return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

Text ClientCookies::LineFor(const UrlParts& target) const {
  return store_.CookieLine(target.host, target.PathWithoutQuery(), NowSeconds(), target.secure);
}

void ClientCookies::StoreAnswer(const UrlParts& target, std::string_view headerBlock) {
  constexpr std::string_view kName = "set-cookie:";
  while (!headerBlock.empty()) {
    const size_t end = headerBlock.find("\r\n");
    const std::string_view line = headerBlock.substr(0, end);
    // A last line without "\r\n" consumes the rest and ends the loop; otherwise the separator is
    // dropped as well.
    headerBlock.remove_prefix(end == std::string_view::npos ? headerBlock.size() : end + 2);
    // The name includes the colon and any letter case matches, so "Set-Cookie: a=1" files "a=1".
    if (StartsWithNoCase(line, kName)) {
      store_.Store(target.host, target.PathWithoutQuery(), Text(Trim(line.substr(kName.size()))),
                   NowSeconds(), target.secure);
    }
  }
}

void ClientCookies::StoreForUrl(const Text& url, const Text& name, const Text& data) {
  const Text host = UrlHost(url, false);
  if (!IsHostName(host)) return;
  // Request path "/" gives the default cookie path "/", which every path of the host matches.
  store_.Store(host, "/", name + "=" + data, NowSeconds(), UrlIsSecure(url));
}

}  // namespace web
