// The rules both HTTP clients (libcurl's and WinINet's) follow, written once so that they cannot
// drift apart: what counts as a host name, which bytes a path or verb may not carry, which
// answers are redirects, how many are followed, where a Location leads and which it may not,
// and what a redirect after a POST keeps. Also the few byte-string helpers the header and cookie
// code of web/ shares.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "text/text.h"

namespace web {

// Where a request goes: the scheme, the server and the path with its query (never a fragment).
struct UrlParts {
  bool secure = false;  // https
  text::Text host;      // lower case; an IPv6 address keeps its brackets: "[::1]"
  int32_t port = 80;    // always given, the scheme's default included
  text::Text path;      // from its "/" on, the query included: "/dir/login.do?zjh=1"

  // The same scheme, host and port.
  bool SameServer(const UrlParts& other) const;
  // "http://host:port/path" (https likewise), the path's bytes as they stand.
  text::Text Url() const;
  // The path without its query, which cookies are chosen by.
  text::Text PathWithoutQuery() const;
  bool operator==(const UrlParts&) const = default;
};

// The URL a reference leads to from base, as RFC 3986 (section 5) resolves it: an absolute
// URL, one without scheme ("//host/x"), an absolute path, a query alone, a relative path with
// its dot segments removed; the fragment is dropped. nullopt when it leads nowhere the program
// may go: another scheme than http or https ("ftp:", "about:blank"), no host, a user name, a
// port that is not 1 to 65535, a host that is neither a name nor a bracketed IPv6 address, a
// control byte. From "http://h:80/dir/login.do?zjh=1": "?page=2" gives
// "http://h:80/dir/login.do?page=2", "../a/./b#top" gives "http://h:80/a/b",
// "https://[::1]:8443/" gives that URL.
std::optional<UrlParts> ResolveReference(const UrlParts& base, std::string_view reference);

// Where a redirect with this Location leads: ResolveReference, except that https never leads
// back to plain http (the session cookie and the login path would travel readable).
std::optional<UrlParts> RedirectTarget(const UrlParts& from, std::string_view location);

// Redirects followed for one request; one more fails the exchange (a loop must end).
inline constexpr int kMaxRedirects = 10;

// A host name or address a URL can carry: letters, digits, ".", "-" and "_", at least one.
// IsHostName("127.0.0.1") and IsHostName("jwc.example.edu"); not "", "a b", "user@h", "h:80".
bool IsHostName(std::string_view host);

// A byte below 0x20 or DEL: such a path, verb, header or cookie text is refused.
bool HasControlByte(std::string_view s);

// 301, 302, 303, 307, 308: the answers whose Location is followed.
bool IsRedirectStatus(int status);

// Whether the redirect goes on as a GET without the body, as browsers do: after a 303 always,
// after a 301 or 302 when the request was a POST (any letter case). 307 and 308 keep the verb.
bool RedirectDropsBody(int status, const text::Text& verb);

// The header lines ("Name: value\r\n" each) without those named name, any letter case.
// WithoutHeader("A: 1\r\nContent-Length: 3\r\n", "content-length") == "A: 1\r\n".
text::Text WithoutHeader(const text::Text& headers, std::string_view name);

// The header lines a redirect hop carries: after RedirectDropsBody, none that describe the body
// (Content-Type, Content-Length); to another server (sameServer false), no Referer, which
// carries the login path.
text::Text RedirectHeaders(const text::Text& headers, bool dropsBody, bool sameServer);

// The path as a request line carries it, the same from every client: the bytes a request line
// cannot carry (controls, space, DEL, bytes from 0x80 up, as a Location may hold them) and "#"
// (which would start a fragment) go as %XX; everything else, "%" included, stays.
text::Text RequestTarget(const text::Text& path);

// ASCII helpers: letter case ignored only for A-Z; Trim drops spaces and tabs at both ends.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
std::string_view Trim(std::string_view s);

}  // namespace web
