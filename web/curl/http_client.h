// The HTTP client over libcurl, which is loaded when the first client is made (library.h), not
// when the program starts. Each request is one easy handle driven through its own multi
// handle, so that every wait (connecting, sending, each read) can call back to the program's
// event pump, and then asks ProgramEnding(): a request the end of the program overtakes is
// abandoned at once and fails as a broken connection does. One share handle per client object
// keeps the connections and host-name lookups for all its requests, so that the requests of a
// session ride one kept-alive connection when the server allows it (a connection the server has
// closed is opened again). Before a hop starts, the kept connections are looked at: one with
// bytes waiting is shut down, so libcurl opens another instead of reading them as the answer.
// Redirects are followed hop by hop here, not by libcurl. The cookies live in the client's own
// store (client_cookies.h), in memory only: libcurl's own cookie engine is not used, and nothing
// is read from or written to disk.
#pragma once

#include <functional>
#include <memory>

#include "web/cookie_store.h"
#include "web/http_client.h"

namespace web {

class CurlHttpClient final : public HttpClient {
 public:
  // whileWaiting runs again and again, at least every few milliseconds, while a request waits
  // for the network; never from inside a libcurl call, so it may run another exchange.
  explicit CurlHttpClient(std::function<void()> whileWaiting);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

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
