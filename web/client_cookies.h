// The cookies of an HTTP client as both clients (libcurl's and WinINet's) keep them: in the
// program's own CookieStore, in memory, never in a library's store. A library's store may be
// shared with other programs, may write a cookie with an expiry to disk, and may hand a request a
// cookie an earlier run or another program left; this one holds what this process's answers set,
// and nothing else.
//
// A client asks for the Cookie line of each hop it sends, and files the Set-Cookie lines of each
// hop's answer (redirects' included) as soon as its header block is complete; the exchange's
// cookie pass files through StoreForUrl.
#pragma once

#include <string_view>

#include "text/text.h"
#include "web/cookie_store.h"
#include "web/exchange_rules.h"

namespace web {

class ClientCookies {
 public:
  // The value of the Cookie line a hop to target carries now ("a=1; b=2"); "" when none.
  text::Text LineFor(const UrlParts& target) const;

  // Files every Set-Cookie line of the raw header block ("\r\n"-ended lines) of the answer to a
  // hop to target, for its host and the folder of its path.
  void StoreAnswer(const UrlParts& target, std::string_view headerBlock);

  // HttpClient::StoreCookie: the cookie "name=data" for the whole host of url ("http://" or
  // "https://" + host, no path, no port); a url whose host no server can have files nothing.
  void StoreForUrl(const text::Text& url, const text::Text& name, const text::Text& data);

  const CookieStore& Store() const { return store_; }

 private:
  CookieStore store_;
};

}  // namespace web
