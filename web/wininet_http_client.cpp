/*
 * Implements HttpClient over WinINet: one counter hands out integer handles that map to client,
 * connection and request records in State, and each request holds the WinINet handles of the hop
 * in flight. OpenClient, Connect and OpenRequest come in that order, each taking the handle the
 * one before returned. SendRequest sends, follows redirects itself up to kMaxRedirects hops and
 * notes the Content-Length; ReadRequest and RawHeaders then serve the final answer. The send and
 * the reads run on the request's helper thread through OffTheGuiThread, on data the helper shares,
 * while the calling thread pumps events. A failed step marks the request failed, and every later
 * send or read on it returns failure.
 */
#include "web/wininet_http_client.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "web/cookie_store.h"
#include "web/exchange_rules.h"
#include "web/url.h"
#include "web/wininet_blocking_call.h"

namespace web {

using text::Text;

// The WinINet entry points this client calls, each filled by Bind from one loaded module.
struct WinInetFunctions {
  decltype(&::InternetOpenA) internetOpen = nullptr;
  decltype(&::InternetConnectA) internetConnect = nullptr;
  decltype(&::HttpOpenRequestA) httpOpenRequest = nullptr;
  decltype(&::HttpSendRequestA) httpSendRequest = nullptr;
  decltype(&::InternetReadFile) internetReadFile = nullptr;
  decltype(&::HttpQueryInfoA) httpQueryInfo = nullptr;
  decltype(&::InternetCloseHandle) internetCloseHandle = nullptr;
  decltype(&::InternetSetCookieA) internetSetCookie = nullptr;
  decltype(&::InternetSetOptionA) internetSetOption = nullptr;
};

namespace {

// StopWithError's code for a platform library the program cannot do without.
constexpr int32_t kMissingLibraryCode = 53;

// Casts through void* to the function-pointer type; a null lookup goes to StopWithError with
// kMissingLibraryCode and a message naming library and function.
template <typename Function>
void Bind(HMODULE module, const char* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  if (function == nullptr) {
    text::StopWithError(kMissingLibraryCode,
                        text::JoinTexts("在 ", library, " 中找不到函数 ", name));
  }
}

// Where a Location leads: scheme, host, port and path. Relative ones resolve against the current
// server and path, as browsers do.
struct Target {
  bool secure = false;
  Text host;
  INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
  Text path;
  bool SameServer(const Target& other) const {
    return secure == other.secure && port == other.port &&
           text::TextEquals(text::ToLower(host), text::ToLower(other.host));
  }
};

// Resolves location in one of four ways: an absolute http or https URL replaces everything, a
// //host one takes the scheme of from, an absolute path replaces only the path, and anything else
// replaces the last segment of the path of from. nullopt means the Location leads nowhere: a bad
// port, a host IsHostName rejects, or a control byte in the path.
std::optional<Target> Resolve(const Target& from, const Text& location) {
  Target to = from;
  std::string_view rest = location;
  if (StartsWithNoCase(rest, "http://") || StartsWithNoCase(rest, "https://")) {
    to.secure = StartsWithNoCase(rest, "https://");
    rest.remove_prefix(to.secure ? 8 : 7);
    // The authority ends at the first slash or question mark; with neither, all of rest is
    // authority and the path becomes /.
    const size_t slash = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
    // An absolute URL without a port gets its own scheme's default, never the port of from.
    to.port = to.secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
    const size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
      const Text digits(authority.substr(colon + 1));
      char* end = nullptr;
      const long port = std::strtol(digits.c_str(), &end, 10);
      // The port must parse wholly as a decimal number within 1..65535: an empty port after the
      // colon, trailing characters or 0 reject the whole Location.
      if (digits.empty() || *end != '\0' || port <= 0 || port > 65535) return std::nullopt;
      to.port = static_cast<INTERNET_PORT>(port);
      authority = authority.substr(0, colon);
    }
    to.host = Text(authority);
    if (!IsHostName(to.host)) return std::nullopt;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12 at -O3, falsely, inside std::string's +
    to.path = rest.empty() || rest.front() != '/' ? "/" + Text(rest) : Text(rest);
#pragma GCC diagnostic pop
  } else if (rest.starts_with("//")) {
    return Resolve(from, (from.secure ? "https:" : "http:") + location);
  } else if (rest.starts_with("/")) {
    to.path = Text(rest);
  } else {
    // The base is the path of from without its query, and what follows its last slash is replaced:
    // /a/b?q with location c gives /a/c. With no slash in base, rfind gives npos and npos + 1
    // wraps to 0, so rest becomes the whole path.
    const size_t query = from.path.find('?');
    const Text base = from.path.substr(0, query);
    to.path = base.substr(0, base.rfind('/') + 1) + Text(rest);
  }
  // Checked on every branch, since a relative location is appended without further checks.
  if (HasControlByte(to.path)) return std::nullopt;
  return to;
}

}  // namespace

// Keeps one bound table per library name in a static list searched in order, so a repeated call
// with the same name loads nothing and returns the same table; the unique_ptr keeps each table at
// a fixed address while the vector grows.
const WinInetFunctions& BindWinInetFunctions(const char* library) {
  static std::vector<std::pair<Text, std::unique_ptr<WinInetFunctions>>> bound;
  for (const auto& [name, functions] : bound) {
    if (name == library) return *functions;
  }
  // A library that will not load is reported under InternetOpenA, the first function the table
  // needs.
  const HMODULE module = LoadLibraryA(library);
  if (module == nullptr) {
    text::StopWithError(kMissingLibraryCode,
                        text::JoinTexts("无法载入 ", library, "，找不到函数 InternetOpenA"));
  }
  auto functions = std::make_unique<WinInetFunctions>();
  Bind(module, library, "InternetOpenA", functions->internetOpen);
  Bind(module, library, "InternetConnectA", functions->internetConnect);
  Bind(module, library, "HttpOpenRequestA", functions->httpOpenRequest);
  Bind(module, library, "HttpSendRequestA", functions->httpSendRequest);
  Bind(module, library, "InternetReadFile", functions->internetReadFile);
  Bind(module, library, "HttpQueryInfoA", functions->httpQueryInfo);
  Bind(module, library, "InternetCloseHandle", functions->internetCloseHandle);
  Bind(module, library, "InternetSetCookieA", functions->internetSetCookie);
  Bind(module, library, "InternetSetOptionA", functions->internetSetOption);
  bound.emplace_back(library, std::move(functions));
  return *bound.back().second;
}

// A request reaches its limits through its connection and that connection's client, so both
// records are looked up with at() whenever a request needs them.
struct WinInetHttpClient::State {
  // The WinINet session handle and the limits every exchange made through it obeys.
  struct Client {
    HINTERNET internet = nullptr;
    ExchangeLimits limits;
  };
  // The host and port are kept so that a redirect can tell whether it may reuse this connection.
  struct Connection {
    HINTERNET internet = nullptr;
    HttpHandle client = kNoHandle;
    Text host;
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
  };
  struct Request {
    HttpHandle connection = kNoHandle;
    Text verb;
    Text version;
    Target target;
    HINTERNET internet = nullptr;       // the request of the hop in flight
    HINTERNET hopConnection = nullptr;  // a redirect's own connection to another server
    // Set once SendRequest reached a final answer; reads and RawHeaders need it, and a second send
    // is refused.
    bool answered = false;
    // Body bytes handed to the caller so far, checked against maxBodyBytes and contentLength.
    int64_t bodyBytes = 0;
    // Absent when the final answer had no Content-Length or one that was not a plain decimal
    // number.
    std::optional<uint64_t> contentLength;
    // Once set, SendRequest and ReadRequest both refuse the request.
    bool failed = false;
    std::unique_ptr<BlockingCallThread> helper;  // the send and the reads, created at first use
  };

  // Run on the calling thread while a blocking call waits and between redirect hops.
  std::function<void()> whileWaiting;
  const WinInetFunctions* api = nullptr;
  // One counter for all three kinds of record, so Close can look a handle up in each map in turn.
  HttpHandle lastHandle = kNoHandle;
  std::map<HttpHandle, Client> clients;
  std::map<HttpHandle, Connection> connections;
  std::map<HttpHandle, Request> requests;

  // Binds wininet.dll at first need and keeps a pointer to the table, which stays put in the
  // static list of BindWinInetFunctions.
  const WinInetFunctions& Api() {
    if (api == nullptr) api = &BindWinInetFunctions("wininet.dll");
    return *api;
  }
  HttpHandle NewHandle() { return ++lastHandle; }

  // Opens one hop's request for the current target's path and the request's version; RELOAD goes
  // to the network rather than the cache, and NO_AUTO_REDIRECT leaves redirects to SendRequest. An
  // empty verb is passed as null, which WinINet takes as GET.
  HINTERNET OpenHop(Request& r, HINTERNET connection, const Text& verb) {
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_AUTO_REDIRECT;
    if (r.target.secure) flags |= INTERNET_FLAG_SECURE;
    HINTERNET request =
        Api().httpOpenRequest(connection, verb.empty() ? nullptr : verb.c_str(),
                              r.target.path.c_str(), r.version.c_str(), nullptr, nullptr, flags, 0);
    // The client handle's time-outs again on the request: not every WinINet passes them down.
    if (request != nullptr) {
      SetTimeOuts(request, clients.at(connections.at(r.connection).client).limits);
    }
    return request;
  }

  // The connect limit becomes the connect time-out; the silence limit becomes both the receive and
  // the send time-out, in milliseconds.
  void SetTimeOuts(HINTERNET handle, const ExchangeLimits& limits) {
    DWORD connectMs = static_cast<DWORD>(limits.connectTimeoutMs);
    DWORD stallMs = static_cast<DWORD>(limits.stallTimeoutMs);
    Api().internetSetOption(handle, INTERNET_OPTION_CONNECT_TIMEOUT, &connectMs, sizeof connectMs);
    Api().internetSetOption(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &stallMs, sizeof stallMs);
    Api().internetSetOption(handle, INTERNET_OPTION_SEND_TIMEOUT, &stallMs, sizeof stallMs);
  }

  // Asks for the header as a number; nullopt when it is absent or WinINet cannot read it as one.
  std::optional<DWORD> NumberInfo(HINTERNET request, DWORD query) {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (!Api().httpQueryInfo(request, query | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr)) {
      return std::nullopt;
    }
    return value;
  }

  // Starts at 1024 bytes and, each time WinINet answers ERROR_INSUFFICIENT_BUFFER with the size it
  // needs, regrows to that size plus one and asks again, at most 8 times; on success size holds
  // the length without the terminator, so the resize trims to the text.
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
  // false when the program ended meanwhile: the request is then closed and failed.
  bool OffTheGuiThread(Request& r, std::function<void()> call) {
    // Made at the request's first blocking call and kept, so every call on one request runs on the
    // same helper.
    if (!r.helper) r.helper = std::make_unique<BlockingCallThread>();
    // The abandon routine runs on this thread: closing the hop's handles makes the blocked call
    // fail, and failed keeps later calls off the request. Capturing r by reference holds because
    // std::map keeps element addresses while other entries come and go.
    return r.helper->Run(std::move(call), whileWaiting, [this, &r] {
      CloseHop(r);
      r.failed = true;
    });
  }

  // Clears both handles after closing them, so a second CloseHop closes nothing; the Connection
  // record's own handle is never closed here.
  void CloseHop(Request& r) {
    if (r.internet != nullptr) Api().internetCloseHandle(r.internet);
    if (r.hopConnection != nullptr) Api().internetCloseHandle(r.hopConnection);
    r.internet = nullptr;
    r.hopConnection = nullptr;
  }

  // Drains the rest of a redirect's body so its connection can be reused.
  void Discard(Request& r) {
    // The drain stops once its total passes maxBodyBytes, leaving the rest unread; the handle is
    // closed by the next CloseHop either way.
    const int64_t limit = clients.at(connections.at(r.connection).client).limits.maxBodyBytes;
    // Captures the read function and the handle by value, never r, since an abandoned drain may
    // outlive this call.
    OffTheGuiThread(r, [read = Api().internetReadFile, request = r.internet, limit] {
      char buffer[2048];
      DWORD count = 0;
      int64_t total = 0;
      // Once abandoned, the GUI thread has closed the handle (its value may name another by now).
      while (!BlockingCallThread::CallAbandoned() && read(request, buffer, sizeof buffer, &count) &&
             count > 0) {
        total += count;
        if (total > limit) break;
      }
    });
  }
};

// Nothing is bound here; the first call that needs WinINet binds it through Api.
WinInetHttpClient::WinInetHttpClient(std::function<void()> whileWaiting)
    : state_(std::make_unique<State>()) {
  state_->whileWaiting = std::move(whileWaiting);
}

// Requests close before connections and connections before clients, so each WinINet handle goes
// before the one it was opened under; handles are gathered first because Close erases from the
// maps.
WinInetHttpClient::~WinInetHttpClient() {
  std::vector<HttpHandle> open;
  for (const auto& [handle, request] : state_->requests) open.push_back(handle);
  for (const auto& [handle, connection] : state_->connections) open.push_back(handle);
  for (const auto& [handle, client] : state_->clients) open.push_back(handle);
  for (const HttpHandle handle : open) Close(handle);
}

HttpHandle WinInetHttpClient::OpenClient(const Text& agent, const Text& proxyList,
                                         const ExchangeLimits& limits) {
  const WinInetFunctions& api = state_->Api();
  // An empty proxy list means a direct connection; otherwise the list goes to WinINet as its proxy
  // setting, with no bypass list.
  const bool direct = proxyList.empty();
  HINTERNET internet =
      api.internetOpen(agent.c_str(), direct ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PROXY,
                       direct ? nullptr : proxyList.c_str(), nullptr, 0);
  if (internet == nullptr) return kNoHandle;
  // Every connection and request made through the handle inherits these.
  state_->SetTimeOuts(internet, limits);
  const HttpHandle handle = state_->NewHandle();
  state_->clients[handle] = State::Client{internet, limits};
  return handle;
}

HttpHandle WinInetHttpClient::Connect(HttpHandle client, const Text& host, int32_t port) {
  const auto it = state_->clients.find(client);
  // Refuses an unknown client, a host IsHostName rejects or a port outside 0..65535; port 0
  // becomes 80, the HTTP default.
  if (it == state_->clients.end() || !IsHostName(host) || port < 0 || port > 65535) {
    return kNoHandle;
  }
  const INTERNET_PORT internetPort =
      port == 0 ? INTERNET_DEFAULT_HTTP_PORT : static_cast<INTERNET_PORT>(port);
  HINTERNET internet = state_->Api().internetConnect(
      it->second.internet, host.c_str(), internetPort, "", "", INTERNET_SERVICE_HTTP, 0, 0);
  if (internet == nullptr) return kNoHandle;
  const HttpHandle handle = state_->NewHandle();
  state_->connections[handle] = State::Connection{internet, client, host, internetPort};
  return handle;
}

HttpHandle WinInetHttpClient::OpenRequest(HttpHandle connection, const Text& verb, const Text& path,
                                          const Text& version) {
  const auto it = state_->connections.find(connection);
  // A verb with a space or a control byte, or a path with a control byte, is refused before
  // WinINet sees it.
  if (it == state_->connections.end() || HasControlByte(verb) || verb.find(' ') != Text::npos ||
      HasControlByte(path)) {
    return kNoHandle;
  }
  State::Request request;
  request.connection = connection;
  request.verb = verb;
  request.version = version;
  // The first target is plain http: secure starts false, and only a redirect to an https Location
  // sets it.
  request.target = Target{false, it->second.host, it->second.port, path};
  request.internet = state_->OpenHop(request, it->second.internet, verb);
  if (request.internet == nullptr) return kNoHandle;
  const HttpHandle handle = state_->NewHandle();
  state_->requests[handle] = std::move(request);
  return handle;
}

// Sends the hop in flight and, while the answer is a redirect whose Location resolves, drains its
// body, opens the next hop and sends again with the adjusted verb, headers and body; the loop
// leaves with the final answer on r.internet. Any failure marks the request failed and returns
// false.
bool WinInetHttpClient::SendRequest(HttpHandle request, const Text& headers, const Text* body) {
  const auto found = state_->requests.find(request);
  if (found == state_->requests.end() || found->second.answered || found->second.failed) {
    return false;
  }
  State::Request& r = found->second;
  const WinInetFunctions& api = state_->Api();
  // Local copies, since a redirect may turn the verb into GET, drop the body and rewrite the
  // headers for later hops.
  Text verb = r.verb;
  Text hopHeaders = headers;
  Text hopBody = body == nullptr ? Text() : *body;
  bool hasBody = body != nullptr;
  // The first hop's server: SameServer against it, never against the previous hop, gives
  // RedirectHeaders its third argument.
  const Target origin = r.target;

  for (int hop = 0;; ++hop) {
    // The helper keeps its own copies: an abandoned send may outlive this call.
    struct Send {
      Text headers;
      Text body;
      bool hasBody = false;
      BOOL sent = FALSE;
    };
    auto send = std::make_shared<Send>(Send{hopHeaders, hopBody, hasBody});
    const bool waited =
        state_->OffTheGuiThread(r, [send, call = api.httpSendRequest, request = r.internet] {
          send->sent = call(request, send->headers.empty() ? nullptr : send->headers.data(),
                            static_cast<DWORD>(send->headers.size()),
                            send->hasBody ? send->body.data() : nullptr,
                            send->hasBody ? static_cast<DWORD>(send->body.size()) : 0);
        });
    // waited is false when the call was abandoned; sent is WinINet's own result of the send.
    if (!waited || !send->sent) {
      r.failed = true;
      return false;
    }
    // A connection closed before any status line is no answer (WinINet would read it as an
    // HTTP/0.9 one without headers).
    const std::optional<Text> head = state_->TextInfo(r.internet, HTTP_QUERY_RAW_HEADERS_CRLF);
    if (!head || !head->starts_with("HTTP/")) {
      r.failed = true;
      return false;
    }
    const std::optional<DWORD> status = state_->NumberInfo(r.internet, HTTP_QUERY_STATUS_CODE);
    // Location is read only for a status IsRedirectStatus accepts; a redirect without Location, or
    // with an empty one, ends the loop as the final answer.
    const std::optional<Text> location = status && IsRedirectStatus(static_cast<int>(*status))
                                             ? state_->TextInfo(r.internet, HTTP_QUERY_LOCATION)
                                             : std::nullopt;
    const std::optional<Target> next =
        location && !location->empty() ? Resolve(r.target, *location) : std::nullopt;
    if (!next) break;  // the final answer (a Location that leads nowhere is one too)
    // hop counts the redirects already followed: with kMaxRedirects of, say, 5, five are followed
    // and a sixth redirect answer fails the request.
    if (hop == kMaxRedirects) {
      r.failed = true;
      return false;
    }

    // Once RedirectDropsBody says so, every later hop goes as GET without body, and the changed
    // verb feeds the next check.
    const bool dropsBody = RedirectDropsBody(static_cast<int>(*status), verb);
    if (dropsBody) {
      verb = "GET";
      hasBody = false;
      hopBody.clear();
    }
    hopHeaders = RedirectHeaders(hopHeaders, dropsBody, next->SameServer(origin));

    // The redirect's body is drained on the helper before its handle is closed; if the drain was
    // abandoned, the abandon routine has set failed.
    state_->Discard(r);
    if (r.failed) return false;
    const State::Connection& first = state_->connections.at(r.connection);
    const Target current = r.target;
    r.target = *next;
    HINTERNET connection = first.internet;
    HINTERNET ownConnection = nullptr;
    // The first connection is reused only for the same host, compared as written, and port over
    // plain http; an https hop or another server gets its own connection under the client's
    // session.
    if (!(next->host == first.host && next->port == first.port && !next->secure)) {
      ownConnection =
          api.internetConnect(state_->clients.at(first.client).internet, next->host.c_str(),
                              next->port, "", "", INTERNET_SERVICE_HTTP, 0, 0);
      connection = ownConnection;
    }
    // Runs after the new connection exists and closes the previous hop's request along with its
    // own connection, if it had one.
    state_->CloseHop(r);
    r.hopConnection = ownConnection;
    // A failed internetConnect leaves connection null, so no request is opened and the hop fails
    // below; a connection already made sits in hopConnection for a later CloseHop.
    r.internet = connection == nullptr ? nullptr : state_->OpenHop(r, connection, verb);
    if (r.internet == nullptr) {
      // The target goes back to the server the last answer came from.
      r.target = current;
      r.failed = true;
      return false;
    }
    // Events are pumped between hops, on this thread.
    if (state_->whileWaiting) state_->whileWaiting();
  }

  r.answered = true;
  // Content-Length is kept only when strtoull consumes the whole value; without it no short-body
  // check is made.
  if (const std::optional<Text> length = state_->TextInfo(r.internet, HTTP_QUERY_CONTENT_LENGTH)) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(length->c_str(), &end, 10);
    if (!length->empty() && *end == '\0') r.contentLength = value;
  }
  return true;
}

// Reads the next piece of the final answer's body on the helper, copies it out and checks the
// running total against maxBodyBytes and contentLength; 0 means the body has ended, -1 a failed
// request.
int32_t WinInetHttpClient::ReadRequest(HttpHandle request, char* buffer, int32_t size) {
  const auto found = state_->requests.find(request);
  if (found == state_->requests.end() || size <= 0) return -1;
  State::Request& r = found->second;
  if (!r.answered || r.failed) return -1;
  // The helper reads into a buffer of its own: an abandoned read may outlive this call.
  struct Read {
    std::vector<char> buffer;
    DWORD count = 0;
    BOOL ok = FALSE;
  };
  auto read = std::make_shared<Read>(Read{std::vector<char>(static_cast<size_t>(size))});
  const bool waited = state_->OffTheGuiThread(
      r, [read, call = state_->Api().internetReadFile, handle = r.internet] {
        read->ok = call(handle, read->buffer.data(), static_cast<DWORD>(read->buffer.size()),
                        &read->count);
      });
  if (!waited || !read->ok) {
    r.failed = true;  // a time-out, a broken connection, or the end of the program
    return -1;
  }
  // Capped at size, so the copy cannot run past the caller's buffer whatever count WinINet
  // reports.
  const DWORD count = std::min<DWORD>(read->count, static_cast<DWORD>(size));
  std::copy_n(read->buffer.data(), count, buffer);
  r.bodyBytes += count;
  const ExchangeLimits& limits =
      state_->clients.at(state_->connections.at(r.connection).client).limits;
  // The bytes of this read are already copied when the limit fails the request: with a limit of
  // 1000, reads of 600 and 600 return 600, then -1.
  if (r.bodyBytes > limits.maxBodyBytes) {
    r.failed = true;
    return -1;
  }
  // WinINet reports the end of a body cut short like the end of a whole one.
  if (count == 0 && r.contentLength && static_cast<uint64_t>(r.bodyBytes) < *r.contentLength) {
    // With a Content-Length of 500, an end after 300 bytes fails here instead of returning 0.
    r.failed = true;
    return -1;
  }
  return static_cast<int32_t>(count);
}

// Gives the final answer's header block, CRLF-separated, once SendRequest has succeeded; only
// answered is checked, so a later failed read does not withhold it.
std::optional<Text> WinInetHttpClient::RawHeaders(HttpHandle request) {
  const auto found = state_->requests.find(request);
  if (found == state_->requests.end() || !found->second.answered) return std::nullopt;
  return state_->TextInfo(found->second.internet, HTTP_QUERY_RAW_HEADERS_CRLF);
}

// Looks the handle up as a request, then a connection, then a client, and closes the one it finds;
// an unknown handle is ignored.
void WinInetHttpClient::Close(HttpHandle handle) {
  if (const auto r = state_->requests.find(handle); r != state_->requests.end()) {
    state_->CloseHop(r->second);
    state_->requests.erase(r);
  } else if (const auto c = state_->connections.find(handle); c != state_->connections.end()) {
    state_->Api().internetCloseHandle(c->second.internet);
    state_->connections.erase(c);
  } else if (const auto s = state_->clients.find(handle); s != state_->clients.end()) {
    state_->Api().internetCloseHandle(s->second.internet);
    state_->clients.erase(s);
  }
}

// Hands the cookie to WinINet's cookie functions for url; an empty name or empty data is passed as
// null.
void WinInetHttpClient::StoreCookie(const Text& url, const Text& name, const Text& cookie) {
  // WinINet reads a date it cannot parse as the past, which would cost the login.
  const Text data = WithoutUnreadableExpiry(cookie);
  state_->Api().internetSetCookie(url.c_str(), name.empty() ? nullptr : name.c_str(),
                                  data.empty() ? nullptr : data.c_str());
}

}  // namespace web
