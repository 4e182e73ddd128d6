#include "web/wininet/http_client.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "web/client_cookies.h"
#include "web/exchange_rules.h"
#include "web/url.h"
#include "web/wininet/blocking_call.h"
#include "web/wininet/library.h"

namespace web {

using text::Text;

namespace {

using Clock = std::chrono::steady_clock;

// An open WinINet handle, closed when its last owner lets it go: the client's tables, or a call
// on a helper thread that the exchange has abandoned (so no handle is closed under a call, nor
// used once closed, whatever value WinINet gives the next one). A child keeps its parent: a
// request is closed before its connection, a connection before its client handle.
class InternetHandle {
 public:
  using Close = decltype(&::InternetCloseHandle);
  InternetHandle(HINTERNET handle, Close close, std::shared_ptr<const InternetHandle> parent)
      : handle_(handle), close_(close), parent_(std::move(parent)) {}
  ~InternetHandle() { close_(handle_); }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  HINTERNET Get() const { return handle_; }

 private:
  HINTERNET handle_;
  Close close_;
  std::shared_ptr<const InternetHandle> parent_;
};
using Handle = std::shared_ptr<const InternetHandle>;

// Why WinINet failed a send or a read with this error (GetLastError of the thread that called).
ExchangeFailure FailureOf(DWORD error) {
  switch (error) {
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
    case ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED:
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SEC_CERT_ERRORS:
    case ERROR_INTERNET_SEC_CERT_NO_REV:
    case ERROR_INTERNET_SEC_CERT_REV_FAILED:
    case ERROR_INTERNET_SECURITY_CHANNEL_ERROR:
    case ERROR_INTERNET_SEC_INVALID_CERT:
    case ERROR_INTERNET_SEC_CERT_REVOKED:
    case ERROR_INTERNET_FAILED_DUETOSECURITYCHECK:
      return ExchangeFailure::kCertificate;
    case ERROR_INTERNET_TIMEOUT:
      return ExchangeFailure::kTimeOut;
    default:
      return ExchangeFailure::kNoAnswer;
  }
}

// Whether a header's value names token, in any letter case ("Keep-Alive, Close" names "close").
bool Names(const Text& value, std::string_view token) {
  return text::ToLower(value).find(token) != Text::npos;
}

// Whether an answer began with a status line of its own. WinINet reads bytes that begin with
// anything else as an HTTP/0.9 answer, for which it makes up the block "HTTP/1.0 200 OK" with no
// header line; servers send at least one. A connection closed before any byte gives no block.
bool HasStatusLine(const std::optional<Text>& block) {
  if (!block || !block->starts_with("HTTP/")) return false;
  const size_t lineEnd = block->find("\r\n");
  return lineEnd != Text::npos && block->compare(lineEnd, 4, "\r\n\r\n") != 0;
}

// A server as the kept connections are told apart: scheme, host and port.
Text ServerKey(const UrlParts& server) {
  UrlParts key = server;
  key.path.clear();
  return key.Url();
}

}  // namespace

struct WinInetHttpClient::State {
  struct Client {
    Handle internet;
    ExchangeLimits limits;
  };
  struct Connection {
    Handle internet;
    HttpHandle client = kNoHandle;
    UrlParts server;  // its path unused
  };
  // A request keeps what it needs of its connection and client, so that closing those first
  // leaves it working.
  struct Request {
    Handle client;          // the client's handle, for connections to other servers
    Handle connection;      // the connection it was opened on
    UrlParts server;        // that connection's server, its path unused
    ExchangeLimits limits;  // the client's
    Text verb;
    Text version;
    UrlParts target;  // the hop in flight
    Handle internet;  // its request, which keeps the connection it was opened on
    bool answered = false;
    bool failed = false;
    ExchangeFailure failure = ExchangeFailure::kNone;
    int64_t bodyBytes = 0;
    std::optional<uint64_t> contentLength;  // of a body not sent chunked
    Clock::time_point deadline = Clock::time_point::max();
    std::unique_ptr<BlockingCallThread> helper;  // the send and the reads, created at first use

    void Fail(ExchangeFailure why) {
      failed = true;
      failure = why;
    }
    // Fails a call begun at began. Wine's WinINet reports a silence as a broken connection, or
    // as a send without any answer: a call that failed after the whole silence limit failed of
    // the silence.
    void FailCall(ExchangeFailure why, Clock::time_point began) {
      const bool silence = Clock::now() - began >= std::chrono::milliseconds(limits.stallTimeoutMs);
      Fail(why == ExchangeFailure::kNoAnswer && silence ? ExchangeFailure::kTimeOut : why);
    }
  };

  std::function<void()> whileWaiting;
  const WinInetFunctions* api = nullptr;
  ClientCookies cookies;
  HttpHandle lastHandle = kNoHandle;
  std::map<HttpHandle, Client> clients;
  std::map<HttpHandle, Connection> connections;
  std::map<HttpHandle, Request> requests;
  // The servers whose last answer was read to its end on a connection WinINet may keep: the next
  // request to one of them may go out on that connection.
  std::set<Text> keptServers;

  const WinInetFunctions& Api() {
    if (api == nullptr) api = &BindWinInetFunctions(kWinInetLibrary);
    return *api;
  }
  HttpHandle NewHandle() { return ++lastHandle; }
  Handle Own(HINTERNET handle, Handle parent) {
    if (handle == nullptr) return nullptr;
    return std::make_shared<const InternetHandle>(handle, Api().internetCloseHandle,
                                                  std::move(parent));
  }
  // The request of a hop to r.target on connection. Its answer comes from the server, never
  // from WinINet's cache, and goes into no cache either: a grade page stays off the disk. WinINet
  // neither sends nor keeps a cookie: its store is shared with other programs and writes to
  // disk, so the hop's Cookie line comes from the client's own store (HopHeaders).
  Handle OpenHop(Request& r, const Handle& connection, const Text& verb) {
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                  INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_COOKIES;
    if (r.target.secure) flags |= INTERNET_FLAG_SECURE;
    Handle request =
        Own(Api().httpOpenRequest(connection->Get(), verb.empty() ? nullptr : verb.c_str(),
                                  RequestTarget(r.target.path).c_str(), r.version.c_str(), nullptr,
                                  nullptr, flags, 0),
            connection);
    // The client handle's time-outs again on the request: not every WinINet passes them down.
    if (request) SetTimeOuts(request->Get(), r.limits);
    return request;
  }

  // The header lines a hop to target goes out with: the exchange's, and the Cookie line of the
  // cookies the client holds for it.
  Text HopHeaders(const Text& headers, const UrlParts& target) const {
    const Text line = cookies.LineFor(target);
    if (line.empty()) return headers;
    Text all = headers;
    if (!all.empty() && !all.ends_with("\r\n")) all += "\r\n";
    return all + "Cookie: " + line + "\r\n";
  }

  // A connection to r.target's server: the exchange's own when it is that server's.
  Handle ConnectionFor(const Request& r) {
    if (r.target.SameServer(r.server)) return r.connection;
    return Own(Api().internetConnect(r.client->Get(), r.target.host.c_str(),
                                     static_cast<INTERNET_PORT>(r.target.port), "", "",
                                     INTERNET_SERVICE_HTTP, 0, 0),
               r.client);
  }

  void SetTimeOuts(HINTERNET handle, const ExchangeLimits& limits) {
    DWORD connectMs = static_cast<DWORD>(limits.connectTimeoutMs);
    DWORD stallMs = static_cast<DWORD>(limits.stallTimeoutMs);
    Api().internetSetOption(handle, INTERNET_OPTION_CONNECT_TIMEOUT, &connectMs, sizeof connectMs);
    Api().internetSetOption(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &stallMs, sizeof stallMs);
    Api().internetSetOption(handle, INTERNET_OPTION_SEND_TIMEOUT, &stallMs, sizeof stallMs);
  }

  std::optional<DWORD> NumberInfo(HINTERNET request, DWORD query) {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (!Api().httpQueryInfo(request, query | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr)) {
      return std::nullopt;
    }
    return value;
  }

  std::optional<Text> TextInfo(HINTERNET request, DWORD query) {
    std::string buffer(1024, '\0');
    for (int attempt = 0; attempt < 8; ++attempt) {
      DWORD size = static_cast<DWORD>(buffer.size());
      if (Api().httpQueryInfo(request, query, buffer.data(), &size, nullptr)) {
        buffer.resize(size);
        return buffer;
      }
      if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
      buffer.assign(static_cast<size_t>(size) + 1, '\0');
    }
    return std::nullopt;
  }

  // Runs call on the request's helper thread while this (the GUI) thread handles its events.
  // false when the program ended or the exchange's time ran out meanwhile: the request has then
  // failed, and the handles the call holds close when it returns.
  bool OffTheGuiThread(Request& r, std::function<void()> call) {
    if (!r.helper) r.helper = std::make_unique<BlockingCallThread>();
    return r.helper->Run(
        std::move(call), whileWaiting,
        [&r] {
          r.internet.reset();
          r.Fail(Clock::now() >= r.deadline ? ExchangeFailure::kTimeOut
                                            : ExchangeFailure::kNoAnswer);
        },
        r.deadline);
  }

  // The length the answer on request announces for its body; none when it names none, or when
  // the body comes chunked (it then ends where its chunks end, whatever length is also named).
  std::optional<uint64_t> BodyLength(HINTERNET request) {
    const std::optional<Text> coding = TextInfo(request, HTTP_QUERY_TRANSFER_ENCODING);
    if (coding && Names(*coding, "chunked")) return std::nullopt;
    const std::optional<Text> length = TextInfo(request, HTTP_QUERY_CONTENT_LENGTH);
    if (!length || length->empty()) return std::nullopt;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(length->c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return value;
  }

  // Drains a redirect's body, never past its announced end (what follows belongs to no answer,
  // and WinINet would wait for more), so that its connection can be reused.
  void Discard(Request& r) {
    const uint64_t limit = static_cast<uint64_t>(r.limits.maxBodyBytes);
    const std::optional<uint64_t> length = BodyLength(r.internet->Get());
    const bool waited =
        OffTheGuiThread(r, [read = Api().internetReadFile, request = r.internet, limit, length] {
          char buffer[2048];
          uint64_t total = 0;
          while (!BlockingCallThread::CallAbandoned() && total <= limit) {
            DWORD wanted = sizeof buffer;
            if (length) {
              if (total >= *length) break;
              wanted = static_cast<DWORD>(std::min<uint64_t>(wanted, *length - total));
            }
            DWORD count = 0;
            if (!read(request->Get(), buffer, wanted, &count) || count == 0) break;
            total += count;
          }
        });
    if (waited) BodyRead(r);
  }

  // The end of the body: the connection may stay for the next request, unless the server said
  // it closes it.
  void BodyRead(const Request& r) {
    const std::optional<Text> connection = TextInfo(r.internet->Get(), HTTP_QUERY_CONNECTION);
    if (connection && Names(*connection, "close")) {
      keptServers.erase(ServerKey(r.target));
    } else {
      keptServers.insert(ServerKey(r.target));
    }
  }
};

WinInetHttpClient::WinInetHttpClient(std::function<void()> whileWaiting)
    : state_(std::make_unique<State>()) {
  state_->whileWaiting = std::move(whileWaiting);
}

WinInetHttpClient::~WinInetHttpClient() = default;

HttpHandle WinInetHttpClient::OpenClient(const Text& agent, const Text& proxyList,
                                         const ExchangeLimits& limits) {
  const WinInetFunctions& api = state_->Api();
  const bool direct = proxyList.empty();
  Handle internet = state_->Own(
      api.internetOpen(agent.c_str(), direct ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PROXY,
                       direct ? nullptr : proxyList.c_str(), nullptr, 0),
      nullptr);
  if (!internet) return kNoHandle;
  // Every connection and request made through the handle inherits these.
  state_->SetTimeOuts(internet->Get(), limits);
  const HttpHandle handle = state_->NewHandle();
  state_->clients[handle] = State::Client{internet, limits};
  return handle;
}

HttpHandle WinInetHttpClient::Connect(HttpHandle client, const Text& host, int32_t port,
                                      bool secure) {
  const auto it = state_->clients.find(client);
  if (it == state_->clients.end() || !IsHostName(host) || port < 0 || port > 65535) {
    return kNoHandle;
  }
  UrlParts server{secure, text::ToLower(host), port, "/"};
  if (port == 0) server.port = secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
  Handle internet =
      state_->Own(state_->Api().internetConnect(it->second.internet->Get(), host.c_str(),
                                                static_cast<INTERNET_PORT>(server.port), "", "",
                                                INTERNET_SERVICE_HTTP, 0, 0),
                  it->second.internet);
  if (!internet) return kNoHandle;
  const HttpHandle handle = state_->NewHandle();
  state_->connections[handle] = State::Connection{internet, client, server};
  return handle;
}

HttpHandle WinInetHttpClient::OpenRequest(HttpHandle connection, const Text& verb, const Text& path,
                                          const Text& version) {
  const auto it = state_->connections.find(connection);
  if (it == state_->connections.end() || HasControlByte(verb) || verb.find(' ') != Text::npos ||
      HasControlByte(path)) {
    return kNoHandle;
  }
  const auto client = state_->clients.find(it->second.client);
  if (client == state_->clients.end()) return kNoHandle;
  State::Request request;
  request.client = client->second.internet;
  request.connection = it->second.internet;
  request.server = it->second.server;
  request.limits = client->second.limits;
  request.verb = verb;
  request.version = version;
  request.target = it->second.server;
  request.target.path = path;
  request.internet = state_->OpenHop(request, request.connection, verb);
  if (!request.internet) return kNoHandle;
  const HttpHandle handle = state_->NewHandle();
  state_->requests[handle] = std::move(request);
  return handle;
}

bool WinInetHttpClient::SendRequest(HttpHandle request, const Text& headers, const Text* body) {
  const auto found = state_->requests.find(request);
  if (found == state_->requests.end() || found->second.answered || found->second.failed) {
    return false;
  }
  State::Request& r = found->second;
  const WinInetFunctions& api = state_->Api();
  r.deadline = Clock::now() + std::chrono::milliseconds(r.limits.exchangeTimeoutMs);
  Text verb = r.verb;
  Text exchangeHeaders = headers;  // less the body's lines once a redirect drops the body
  Text hopHeaders = headers;
  Text hopBody = body == nullptr ? Text() : *body;
  bool hasBody = body != nullptr;
  const UrlParts origin = r.target;
  bool sentAgain = false;

  for (int hop = 0;;) {
    // The helper keeps its own copies: an abandoned send may outlive this call.
    struct Send {
      Text headers;
      Text body;
      bool hasBody = false;
      BOOL sent = FALSE;
      DWORD error = 0;
    };
    auto send =
        std::make_shared<Send>(Send{state_->HopHeaders(hopHeaders, r.target), hopBody, hasBody});
    const bool mayBeReused = state_->keptServers.contains(ServerKey(r.target));
    const Clock::time_point began = Clock::now();
    const bool waited =
        state_->OffTheGuiThread(r, [send, call = api.httpSendRequest, request = r.internet] {
          send->sent = call(request->Get(), send->headers.empty() ? nullptr : send->headers.data(),
                            static_cast<DWORD>(send->headers.size()),
                            send->hasBody ? send->body.data() : nullptr,
                            send->hasBody ? static_cast<DWORD>(send->body.size()) : 0);
          // The error is the calling thread's.
          if (!send->sent) send->error = GetLastError();
        });
    if (!waited) return false;
    const std::optional<Text> head =
        send->sent ? state_->TextInfo(r.internet->Get(), HTTP_QUERY_RAW_HEADERS_CRLF)
                   : std::nullopt;
    if (!HasStatusLine(head)) {
      const bool noAnswer = send->sent || FailureOf(send->error) == ExchangeFailure::kNoAnswer;
      const bool safe = !hasBody && (verb.empty() || verb == "GET");
      if (noAnswer && safe && mayBeReused && !sentAgain) {
        // What came belonged to no answer of this request: once more, on a new connection.
        sentAgain = true;
        state_->keptServers.erase(ServerKey(r.target));
        r.internet = state_->OpenHop(r, state_->ConnectionFor(r), verb);
        if (!r.internet) {
          r.Fail(ExchangeFailure::kNoAnswer);
          return false;
        }
        continue;
      }
      r.FailCall(send->sent ? ExchangeFailure::kNoAnswer : FailureOf(send->error), began);
      return false;
    }
    // The client's own handling of an answer, redirects' included: its cookies go with the
    // next hop.
    state_->cookies.StoreAnswer(r.target, *head);
    const std::optional<DWORD> status =
        state_->NumberInfo(r.internet->Get(), HTTP_QUERY_STATUS_CODE);
    const std::optional<Text> location =
        status && IsRedirectStatus(static_cast<int>(*status))
            ? state_->TextInfo(r.internet->Get(), HTTP_QUERY_LOCATION)
            : std::nullopt;
    if (!location || location->empty()) break;  // the final answer
    const std::optional<UrlParts> next = RedirectTarget(r.target, *location);
    if (!next || ++hop > kMaxRedirects) {
      r.Fail(ExchangeFailure::kNoAnswer);
      return false;
    }

    const bool dropsBody = RedirectDropsBody(static_cast<int>(*status), verb);
    if (dropsBody) {
      verb = "GET";
      hasBody = false;
      hopBody.clear();
    }
    if (dropsBody) exchangeHeaders = RedirectHeaders(exchangeHeaders, true, true);
    hopHeaders = RedirectHeaders(exchangeHeaders, false, next->SameServer(origin));

    state_->Discard(r);
    if (r.failed) return false;
    r.target = *next;
    const Handle connection = state_->ConnectionFor(r);
    r.internet = connection ? state_->OpenHop(r, connection, verb) : nullptr;
    if (!r.internet) {
      r.Fail(ExchangeFailure::kNoAnswer);
      return false;
    }
    if (state_->whileWaiting) state_->whileWaiting();
  }

  r.answered = true;
  r.contentLength = state_->BodyLength(r.internet->Get());
  return true;
}

int32_t WinInetHttpClient::ReadRequest(HttpHandle request, char* buffer, int32_t size) {
  const auto found = state_->requests.find(request);
  if (found == state_->requests.end() || size <= 0) return -1;
  State::Request& r = found->second;
  if (!r.answered || r.failed) return -1;
  // Never past the announced end: what follows it belongs to no answer, and WinINet would wait
  // for more.
  DWORD wanted = static_cast<DWORD>(size);
  if (r.contentLength) {
    const uint64_t left = *r.contentLength - static_cast<uint64_t>(r.bodyBytes);
    if (left == 0) {
      state_->BodyRead(r);
      return 0;
    }
    wanted = static_cast<DWORD>(std::min<uint64_t>(wanted, left));
  }
  // The helper reads into a buffer of its own: an abandoned read may outlive this call.
  struct Read {
    std::vector<char> buffer;
    DWORD count = 0;
    BOOL ok = FALSE;
    DWORD error = 0;
  };
  auto read = std::make_shared<Read>(Read{std::vector<char>(wanted)});
  const Clock::time_point began = Clock::now();
  const bool waited = state_->OffTheGuiThread(
      r, [read, call = state_->Api().internetReadFile, handle = r.internet] {
        read->ok = call(handle->Get(), read->buffer.data(), static_cast<DWORD>(read->buffer.size()),
                        &read->count);
        if (!read->ok) read->error = GetLastError();
      });
  if (!waited) return -1;
  if (!read->ok) {
    r.FailCall(FailureOf(read->error), began);  // a time-out or a broken connection
    return -1;
  }
  const DWORD count = std::min(read->count, wanted);
  std::copy_n(read->buffer.data(), count, buffer);
  r.bodyBytes += count;
  if (r.bodyBytes > r.limits.maxBodyBytes) {
    r.Fail(ExchangeFailure::kNoAnswer);
    return -1;
  }
  if (count == 0) {
    // WinINet reports the end of a body cut short like the end of a whole one.
    if (r.contentLength && static_cast<uint64_t>(r.bodyBytes) < *r.contentLength) {
      r.Fail(ExchangeFailure::kNoAnswer);
      return -1;
    }
    state_->BodyRead(r);
  }
  return static_cast<int32_t>(count);
}

ExchangeFailure WinInetHttpClient::Failure(HttpHandle request) {
  const auto found = state_->requests.find(request);
  return found == state_->requests.end() ? ExchangeFailure::kNoAnswer : found->second.failure;
}

std::optional<Text> WinInetHttpClient::RawHeaders(HttpHandle request) {
  const auto found = state_->requests.find(request);
  if (found == state_->requests.end() || !found->second.answered || found->second.failed) {
    return std::nullopt;
  }
  return state_->TextInfo(found->second.internet->Get(), HTTP_QUERY_RAW_HEADERS_CRLF);
}

void WinInetHttpClient::Close(HttpHandle handle) {
  state_->requests.erase(handle);
  state_->connections.erase(handle);
  state_->clients.erase(handle);
}

void WinInetHttpClient::StoreCookie(const Text& url, const Text& name, const Text& data) {
  state_->cookies.StoreForUrl(url, name, data);
}

const CookieStore& WinInetHttpClient::Cookies() const {
  return state_->cookies.Store();
}

}  // namespace web
