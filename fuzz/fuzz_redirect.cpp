// RedirectTarget on an arbitrary Location, from one of a few bases (http and https, with a path
// and a query). The Location is the server's to choose, so it is the one input here.
//
// Checked: where a redirect may lead at all is an http or https server with a host name or a
// bracketed IPv6 address and a port from 1 to 65535; its path starts with "/" and carries no
// fragment and no control byte; https never leads back to plain http.
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "web/exchange_rules.h"

namespace {

const web::UrlParts kBases[] = {
    {false, "127.0.0.1", 8936, "/dir/loginAction.do?zjh=2020110101&mm=123456"},
    {true, "jw.example.edu", 443, "/gradeLnAllAction.do?type=ln&oper=sxinfo&lnsxdm=001"},
    {false, "[::1]", 80, "/"},
};

bool BracketedAddress(std::string_view host) {
  return host.size() > 2 && host.front() == '[' && host.back() == ']';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const web::UrlParts& from = kBases[data[0] % std::size(kBases)];
  // A Location may hold any byte but the line end; the zero byte is left in on purpose.
  const std::string_view location(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::optional<web::UrlParts> to = web::RedirectTarget(from, location);
  if (!to) return 0;
  const std::string shown = fuzz::Shown(std::string(location)) + " -> " + fuzz::Shown(to->Url());
  FUZZ_CHECK(web::IsHostName(to->host) || BracketedAddress(to->host), "host of " + shown);
  FUZZ_CHECK(to->port >= 1 && to->port <= 65535, "port of " + shown);
  FUZZ_CHECK(!to->path.empty() && to->path[0] == '/', "path of " + shown);
  FUZZ_CHECK(to->path.find('#') == std::string::npos, "fragment in " + shown);
  FUZZ_CHECK(!web::HasControlByte(to->path), "control byte in " + shown);
  FUZZ_CHECK(!from.secure || to->secure, "https back to http: " + shown);
  return 0;
}
