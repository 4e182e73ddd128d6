// The process-wide cookie store of the HTTP client: what the answers' Set-Cookie lines leave, and
// the Cookie line each later request carries.
//
// One cookie per host and name: a cookie belongs to the host that set it, exactly (no Domain
// attribute widens it, so a request to "localhost" never carries a cookie of "127.0.0.1"), and
// storing a cookie replaces the one of that host and name and touches nothing else, so a request
// carries each name once. An expired line removes that cookie only when its path is the held
// cookie's own: the end of "sid" for "/app" leaves the "sid" of "/" alone.
//
// Expiry follows the cookie rules of the web (RFC 6265): Max-Age wins over Expires; a Max-Age of
// zero or less, or an Expires date already past, removes the cookie; a Max-Age or Expires that
// is not a number or not a date is ignored, as if absent, so a bad attribute never costs a good
// cookie; every sum saturates (Max-Age=99999999999999999999 lives as long as time can say).
// A cookie without either lives until the process ends. Nothing goes to disk.
//   Store("h", "/a/login", "sid=1; Path=/")    then  CookieLine("h", "/x", now) == "sid=1"
//   Store("h", "/a/login", "sid=1")            then  CookieLine("h", "/x", now) == ""  (path /a)
//   Store("h", "/", "sid=2; Max-Age=0")        then  the cookie sid of h is gone
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/text.h"

namespace web {

class CookieStore {
 public:
  // Files the cookie of one Set-Cookie value ("name=value; Path=/; Max-Age=60") that an answer to
  // a request for requestPath on host gave, at now (seconds since the epoch), over a secure
  // channel (https) or not. A value without "=", with an empty name, a control byte, or name and
  // value beyond 4096 bytes is ignored, and so is a Secure cookie that came over plain http; an
  // attribute whose value passes 1024 bytes is ignored as if absent.
  void Store(const text::Text& host, const text::Text& requestPath, const text::Text& setCookie,
             int64_t now, bool secureChannel = false);

  // The value of the Cookie line a request for path (its query is ignored) on host carries at
  // now: "name=value" of every live cookie of the host whose path matches, joined by "; ",
  // longer paths first, then in the order the names were first stored; "" when none. Secure
  // cookies go only with a secure request.
  text::Text CookieLine(const text::Text& host, const text::Text& path, int64_t now,
                        bool secure = false) const;

  // How many cookies the store holds, expired ones included until a store drops them.
  std::size_t Size() const { return cookies_.size(); }

  // At most this many cookies per host and in all; beyond, the one stored least recently goes
  // first, so the login cookie every answer sets again stays.
  static constexpr std::size_t kMaxPerHost = 50;
  static constexpr std::size_t kMaxCookies = 3000;

 private:
  struct Cookie {
    text::Text host;
    text::Text name;
    text::Text value;
    text::Text path;
    int64_t expires = INT64_MAX;  // seconds since the epoch; INT64_MAX: never (within the process)
    bool secure = false;
    uint64_t created = 0;     // the order of first storing, kept when a cookie is replaced
    uint64_t lastStored = 0;  // the order of the latest storing, which eviction goes by
  };
  void MakeRoom(const text::Text& host, int64_t now);

  std::vector<Cookie> cookies_;
  uint64_t stored_ = 0;
};

// The cookie date of an Expires attribute as RFC 6265 reads it, in seconds since the epoch;
// false for a text that is no such date ("Wed, 09 Jun 2021 10:18:14 GMT" is one, and so is
// "9 jun 21 10:18:14"; "tomorrow" is not).
bool ParseCookieDate(const text::Text& date, int64_t& seconds);

// The default path of a cookie set by an answer to requestPath: its folder, without the last
// "/" and what follows; "/" when there is no folder. "/a/b/c?x" gives "/a/b"; "/a" gives "/".
text::Text DefaultCookiePath(const text::Text& requestPath);

// Whether a cookie of cookiePath goes with a request for path (query already removed):
// equal, or cookiePath a prefix ending at a "/" of path.
bool CookiePathMatches(const text::Text& cookiePath, const text::Text& path);

}  // namespace web
