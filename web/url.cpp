/*
 * Cuts a URL's host, port, path and https flag out using 1-based text positions, where -1 means
 * not found. FindPrefix finds the scheme prefix, UrlHost cuts the host after it, and UrlPort and
 * UrlPath both start from UrlHost's result.
 */
#include "web/url.h"

namespace web {

using text::FindText;
using text::Text;

namespace {

constexpr int32_t kHttpPort = 80;
constexpr int32_t kHttpsPort = 443;

// Where the scheme prefix stands (-1: none), how long it is, and whether it is https.
struct Prefix {
  int32_t at = -1;
  int32_t length = 0;
  bool secure = false;
};

Prefix FindPrefix(const Text& url) {
  const int32_t plain = FindText(url, "http://", 1, false);
  const int32_t secure = FindText(url, "https://", 1, false);
  if (secure != -1 && (plain == -1 || secure < plain)) return {secure, 8, true};
  if (plain != -1) return {plain, 7, false};
  return {};
}

}  // namespace

Text UrlHost(const Text& url, bool keepPort) {
  const Prefix prefix = FindPrefix(url);
  const int32_t start = prefix.at == -1 ? 1 : prefix.at + prefix.length;

  const int32_t slash = FindText(url, "/", start, false);
  Text host = slash == -1 ? text::MidText(url, start, text::TextLength(url))
                          : text::MidText(url, start, slash - start);
  if (!keepPort) {
    const int32_t colon = FindText(host, ":", 1, false);
    // Keeps the bytes before the colon: "h:8080" has its colon at 2, leaving "h".
    if (colon != -1) host = text::LeftText(host, colon - 1);
  }
  return text::ToLower(host);
}

bool UrlIsSecure(const Text& url) {
  return FindPrefix(url).secure;
}

int32_t UrlPort(const Text& url) {
  const Text host = UrlHost(url, true);
  const int32_t colon = FindText(host, ":", 1, false);
  if (colon == -1) return UrlIsSecure(url) ? kHttpsPort : kHttpPort;
  // "h:8080" has length 6 and its colon at 2, so the rightmost 4 bytes "8080" are read.
  return text::ToInteger(text::ToNumber(text::RightText(host, text::TextLength(host) - colon)));
}

Text UrlPath(const Text& url) {
  const Text host = UrlHost(url, false);
  const int32_t hostAt = FindText(url, host, 1, true);
  // Searching from the host's position skips the slashes of the prefix.
  const int32_t slash = FindText(url, "/", hostAt, true);
  if (slash == -1) return "/";
  return text::RightText(url, text::TextLength(url) - slash + 1);
}

}  // namespace web
