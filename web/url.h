// Cutting the three pieces the HTTP exchange needs out of a URL: host, port and path, and
// whether the URL asks for https.
//
// Only four marks are known: the prefixes "http://" and "https://" (lower case only), the "/"
// that ends the host and the ":" that introduces a port. There is no general URL parsing, no
// escaping and no normalisation; the rules are exact for any text, and none of them fails.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace web {

// The host, lower-cased: from the byte after the first "http://" or "https://" (whichever stands
// first; from the first byte when there is neither) up to the next "/" (or the end). Without
// keepPort everything from the first ":" on is dropped.
// UrlHost("http://Example.COM:8080/a", false) == "example.com";
// UrlHost("https://jw.example.edu/", false) == "jw.example.edu";
// UrlHost("HTTP://x/", false) == "http" (the prefix is not recognised in capitals).
text::Text UrlHost(const text::Text& url, bool keepPort);

// Whether the prefix the host follows is "https://". UrlIsSecure("https://h/") is true;
// UrlIsSecure("http://h/?next=https://x") and UrlIsSecure("HTTPS://h/") are false.
bool UrlIsSecure(const text::Text& url);

// The number after the first ":" of the host (truncated toward zero, not range-checked); when
// the host has no ":", 443 for https and 80 otherwise; 0 when the text after the ":" holds no
// number. UrlPort("http://h:8080/") == 8080; UrlPort("https://h/") == 443;
// UrlPort("http://h:/") == 0; UrlPort("") == 80.
int32_t UrlPort(const text::Text& url);

// The path with its query: the URL from the first "/" at or after the host to its end, every
// byte unchanged; "/" when there is no such "/". UrlPath("http://h/a?b=C") == "/a?b=C";
// UrlPath("http://h") == "/"; UrlPath("http://h//x") == "//x".
text::Text UrlPath(const text::Text& url);

}  // namespace web
