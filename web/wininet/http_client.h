// The HTTP client over WinINet, the Windows system library. Its functions are looked up by name
// in wininet.dll at their first use and kept (library.h); a missing library or function stops
// the program.
// The cookies live in the client's own store (client_cookies.h), in memory only, as in the libcurl
// client: WinINet's own store, which other programs share and which writes every cookie with an
// expiry to disk, neither gets nor gives one (INTERNET_FLAG_NO_COOKIES on every request).
//
// WinINet's own following of redirects is switched off (INTERNET_FLAG_NO_AUTO_REDIRECT) and the
// client follows them itself, so that every Location is resolved by the rules both clients share
// and a redirect to another host or port goes without the Referer line, which carries the login
// path. The connect and silence limits of ExchangeLimits become WinINet's connect and receive
// time-outs; the body limit and the whole exchange's time are counted here. A body is read no
// further than its Content-Length (a chunked one to its last chunk): the bytes a server sends
// beyond it belong to no answer.
//
// WinINet's pool of kept connections cannot be steered: it hands out an idle connection with
// bytes waiting as a good one. A GET without body that gets no valid answer on a connection the
// pool may have kept is therefore sent once more; the connection that brought no answer is gone
// from the pool by then, so it goes out on another.
//
// The calls that wait for the network (the send, the body reads) run on a helper thread of the
// request while the calling GUI thread handles its window events (blocking_call.h); the cookie
// store is read and filled on the calling thread. When the program ends or the exchange's time
// runs out during such a wait, the request fails at once as a broken connection does; the
// handles the abandoned call holds are closed by the helper when the call returns, never under
// it.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "web/cookie_store.h"
#include "web/http_client.h"

namespace web {

class WinInetHttpClient final : public HttpClient {
 public:
  // whileWaiting (the program's event pump) runs while a call waits for the network, and between
  // the hops of a redirect.
  explicit WinInetHttpClient(std::function<void()> whileWaiting);
  ~WinInetHttpClient() override;
  WinInetHttpClient(const WinInetHttpClient&) = delete;
  WinInetHttpClient& operator=(const WinInetHttpClient&) = delete;

  HttpHandle OpenClient(const text::Text& agent, const text::Text& proxyList,
                        const ExchangeLimits& limits) override;
  HttpHandle Connect(HttpHandle client, const text::Text& host, int32_t port, bool secure) override;
  HttpHandle OpenRequest(HttpHandle connection, const text::Text& verb, const text::Text& path,
                         const text::Text& version) override;
  bool SendRequest(HttpHandle request, const text::Text& headers, const text::Text* body) override;
  int32_t ReadRequest(HttpHandle request, char* buffer, int32_t size) override;
  ExchangeFailure Failure(HttpHandle request) override;
  std::optional<text::Text> RawHeaders(HttpHandle request) override;
  void Close(HttpHandle handle) override;
  void StoreCookie(const text::Text& url, const text::Text& name, const text::Text& data) override;

  // The cookie store (for tests).
  const CookieStore& Cookies() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace web
