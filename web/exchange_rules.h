// The rules both HTTP clients (libcurl's and WinINet's) follow, written once so that they cannot
// drift apart: what counts as a host name, which bytes a path or verb may not carry, which
// answers are redirects, how many are followed, and what a redirect after a POST keeps.
// Also the few byte-string helpers the header and cookie code of web/ shares.
#pragma once

#include <string_view>

#include "text/text.h"

namespace web {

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

// ASCII helpers: letter case ignored only for A-Z; Trim drops spaces and tabs at both ends.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
std::string_view Trim(std::string_view s);

}  // namespace web
