#include "web/curl/http_client.h"

#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "web/client_cookies.h"
#include "web/curl/library.h"
#include "web/event_pump.h"
#include "web/exchange_rules.h"

namespace web {

using text::Text;
namespace {

// libcurl's functions, bound when the first client is made.
const CurlFunctions& Curl() {
  static const CurlFunctions& functions = BindCurlFunctions(kCurlLibrary);
  return functions;
}

// Milliseconds on a clock that only moves forward.
int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// The longest a wait goes without calling back to the event pump.
constexpr int kPollMilliseconds = 10;

// The header name of a header-list line: before its ":", or before the ";" of "Name;".
std::string_view HeaderName(std::string_view line) {
  size_t end = line.find(':');
  if (end == std::string_view::npos) end = line.find(';');
  if (end == std::string_view::npos) return {};
  return Trim(line.substr(0, end));
}

// The lines of a header text as libcurl's header list takes them: one per "\r\n"-ended line
// (and a rest without one); a line with an empty value is written "Name;", libcurl's form for
// sending a header with no value.
std::vector<Text> HeaderListLines(const Text& headers) {
  std::vector<Text> lines;
  size_t begin = 0;
  while (begin < headers.size()) {
    size_t end = headers.find("\r\n", begin);
    if (end == Text::npos) end = headers.size();
    Text line = headers.substr(begin, end - begin);
    begin = end + 2;
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    if (colon != Text::npos && Trim(std::string_view(line).substr(colon + 1)).empty()) {
      line = line.substr(0, colon) + ";";
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

bool HasHeader(const std::vector<Text>& lines, std::string_view name) {
  for (const Text& line : lines) {
    if (EqualsNoCase(HeaderName(line), name)) return true;
  }
  return false;
}

int StatusOf(std::string_view statusLine) {
  const size_t space = statusLine.find(' ');
  if (space == std::string_view::npos) return 0;
  int status = 0;
  for (size_t i = space + 1; i < statusLine.size() && i < space + 4; ++i) {
    const char c = statusLine[i];
    if (c < '0' || c > '9') return 0;
    status = status * 10 + (c - '0');
  }
  return status;
}

// Why a hop that libcurl ended with code failed.
ExchangeFailure FailureOf(CURLcode code) {
  switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:  // the handshake failed
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return ExchangeFailure::kCertificate;
    case CURLE_OPERATION_TIMEDOUT:
      return ExchangeFailure::kTimeOut;
    default:
      return ExchangeFailure::kNoAnswer;
  }
}

// The URL libcurl is given for a hop (its URL parser takes that path unchanged).
Text CurlUrl(const UrlParts& hop) {
  UrlParts encoded = hop;
  encoded.path = RequestTarget(hop.path);
  return encoded.Url();
}

}  // namespace

struct CurlHttpClient::State {
  struct Client {
    Text agent;
    Text proxy;  // host[:port] of the HTTP proxy; empty for a direct connection
    ExchangeLimits limits;
  };
  struct Connection {
    Client client;
    UrlParts server;  // its path unused
  };

  enum class Phase { kIdle, kRunning, kDone, kFailed };

  // One request: its easy handle, the multi handle that drives it, and what has arrived.
  struct Request {
    Connection connection;
    Text verb;
    Text path;
    long httpVersion = CURL_HTTP_VERSION_1_1;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    bool attached = false;

    Text headers;  // the caller's lines, less those a redirect dropped
    std::optional<Text> body;
    ClientCookies* cookies = nullptr;
    Phase phase = Phase::kIdle;
    ExchangeFailure failure = ExchangeFailure::kNone;
    int redirects = 0;
    bool sentAgain = false;  // the one more try on a new connection is spent
    int64_t startedMs = 0;   // the first hop's start, which the whole time is counted from

    // The hop in flight: the first request, a redirect, or the same again on a new connection.
    UrlParts origin;
    UrlParts hop;
    Text cookieLine;
    Text hopVerb;
    bool hopHasBody = false;
    Text block;
    int status = 0;
    Text location;
    bool redirectHop = false;
    int64_t hopBodyBytes = 0;
    int64_t headerBytes = 0;
    bool connected = false;
    int64_t lastByteMs = 0;

    std::optional<Text> finalBlock;  // set once the final answer's header block is complete
    std::string pending;             // body bytes not yet read
    size_t pendingRead = 0;

    ~Request() {
      if (attached) Curl().multiRemoveHandle(multi, easy);
      if (easy != nullptr) Curl().easyCleanup(easy);
      if (multi != nullptr) Curl().multiCleanup(multi);
      Curl().slistFreeAll(headerList);
    }
    const ExchangeLimits& Limits() const { return connection.client.limits; }
    bool HasPending() const { return pendingRead < pending.size(); }
    void Fail(ExchangeFailure why) {
      phase = Phase::kFailed;
      failure = why;
    }
    // A GET without a body: sending it again changes nothing on the server.
    bool SafeToSendAgain() const { return !hopHasBody && (hopVerb.empty() || hopVerb == "GET"); }
  };

  std::function<void()> whileWaiting;
  CURLSH* share = nullptr;  // the connections and host-name lookups every request reuses
  ClientCookies cookies;
  HttpHandle lastHandle = kNoHandle;
  std::map<HttpHandle, Client> clients;
  std::map<HttpHandle, Connection> connections;
  std::map<HttpHandle, std::unique_ptr<Request>> requests;
  // The sockets of the connections finished transfers left open for the next one; libcurl's
  // closing of a socket takes it out.
  std::set<curl_socket_t> keptSockets;

  HttpHandle NewHandle() { return ++lastHandle; }

  Request* FindRequest(HttpHandle handle) {
    const auto it = requests.find(handle);
    return it == requests.end() ? nullptr : it->second.get();
  }

  static bool Arrived(Request& r, int64_t& count, size_t length);
  static size_t OnHeader(char* data, size_t size, size_t count, void* user);
  static size_t OnBody(char* data, size_t size, size_t count, void* user);
  static int OnConnected(void* user, char*, char*, int, int);
  static int OnCloseSocket(void* user, curl_socket_t socket);

  void ShutDownSpoiltConnections(const Request& starting);
  bool StartHop(Request& r, const UrlParts& target, bool newConnection);
  void OnHopDone(Request& r, CURLcode result);
  void Drive(Request& r, const std::function<bool()>& enough);
};

// Notes that bytes arrived; false (which makes libcurl end the transfer) when the count they
// add to passes the limit.
bool CurlHttpClient::State::Arrived(Request& r, int64_t& count, size_t length) {
  r.lastByteMs = NowMs();
  count += static_cast<int64_t>(length);
  return count <= r.Limits().maxBodyBytes;
}

size_t CurlHttpClient::State::OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& r = *static_cast<Request*>(user);
  const size_t length = size * count;
  if (!Arrived(r, r.headerBytes, length)) return 0;

  std::string_view line(data, length);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    // A new answer: an interim one (1xx) before the final one, or a redirect's.
    r.block.assign(line);
    r.block += "\r\n";
    r.status = StatusOf(line);
    r.location.clear();
    r.redirectHop = false;
  } else if (line.empty()) {
    r.block += "\r\n";
    // The client's own handling of an answer, redirects' included: its cookies go with the
    // next hop.
    if (r.status >= 200) r.cookies->StoreAnswer(r.hop, r.block);
    if (r.status >= 200 && !r.finalBlock) {
      r.redirectHop = IsRedirectStatus(r.status) && !r.location.empty();
      if (!r.redirectHop) r.finalBlock = r.block;
    }
  } else {
    r.block.append(line);
    r.block += "\r\n";
    if (StartsWithNoCase(line, "location:")) r.location = Text(Trim(line.substr(9)));
  }
  return length;
}

size_t CurlHttpClient::State::OnBody(char* data, size_t size, size_t count, void* user) {
  auto& r = *static_cast<Request*>(user);
  const size_t length = size * count;
  if (!Arrived(r, r.hopBodyBytes, length)) return 0;
  // A redirect's own body is not part of the answer.
  if (r.finalBlock) r.pending.append(data, length);
  return length;
}

int CurlHttpClient::State::OnConnected(void* user, char*, char*, int, int) {
  auto& r = *static_cast<Request*>(user);
  r.connected = true;
  r.lastByteMs = NowMs();
  return CURL_PREREQFUNC_OK;
}

int CurlHttpClient::State::OnCloseSocket(void* user, curl_socket_t socket) {
  static_cast<State*>(user)->keptSockets.erase(socket);
  return close(socket);
}

// Bytes waiting on an idle connection belong to no request: the answer before it said it had
// ended when it had not. libcurl would hand such a connection out all the same (and read those
// bytes as the next answer), so it is shut down here; libcurl then finds it dead and opens
// another. Only while no other transfer runs, when every kept connection is idle.
void CurlHttpClient::State::ShutDownSpoiltConnections(const Request& starting) {
  for (const auto& [handle, request] : requests) {
    if (request.get() != &starting && request->phase == Phase::kRunning) return;
  }
  for (auto it = keptSockets.begin(); it != keptSockets.end();) {
    char byte = 0;
    if (recv(*it, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0) {
      shutdown(*it, SHUT_RDWR);
      it = keptSockets.erase(it);
    } else {
      ++it;
    }
  }
}

bool CurlHttpClient::State::StartHop(Request& r, const UrlParts& target, bool newConnection) {
  if (r.attached) {
    Curl().multiRemoveHandle(r.multi, r.easy);
    r.attached = false;
  }
  r.hop = target;

  // The program's lines exactly: libcurl adds Accept, Expect and, for a POST, Content-Type
  // unless the list names them, so an empty entry switches each off.
  Curl().slistFreeAll(r.headerList);
  r.headerList = nullptr;
  std::vector<Text> lines =
      HeaderListLines(RedirectHeaders(r.headers, false, target.SameServer(r.origin)));
  for (const char* name : {"Accept", "Expect", "Content-Type"}) {
    if (!HasHeader(lines, name)) lines.push_back(Text(name) + ":");
  }
  for (const Text& line : lines) {
    curl_slist* longer = Curl().slistAppend(r.headerList, line.c_str());
    if (longer == nullptr) return false;
    r.headerList = longer;
  }

  CURL* e = r.easy;
  const Text url = CurlUrl(target);
  Curl().easySetopt(e, CURLOPT_URL, url.c_str());
  Curl().easySetopt(e, CURLOPT_HTTPHEADER, r.headerList);
  r.cookieLine = r.cookies->LineFor(target);
  Curl().easySetopt(e, CURLOPT_COOKIE, r.cookieLine.empty() ? nullptr : r.cookieLine.c_str());
  const bool plainGet = r.hopVerb.empty() || r.hopVerb == "GET";
  if (r.hopHasBody) {
    Curl().easySetopt(e, CURLOPT_POST, 1L);
    Curl().easySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body->size()));
    Curl().easySetopt(e, CURLOPT_POSTFIELDS, r.body->data());
  } else if (text::TextEquals(text::ToUpper(r.hopVerb), "POST")) {
    Curl().easySetopt(e, CURLOPT_POST, 1L);
    Curl().easySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    Curl().easySetopt(e, CURLOPT_POSTFIELDS, "");
  } else {
    Curl().easySetopt(e, CURLOPT_HTTPGET, 1L);
  }
  const bool namedVerb = plainGet || r.hopVerb == "POST";
  Curl().easySetopt(e, CURLOPT_CUSTOMREQUEST, namedVerb ? nullptr : r.hopVerb.c_str());
  Curl().easySetopt(e, CURLOPT_FRESH_CONNECT, newConnection ? 1L : 0L);

  r.block.clear();
  r.status = 0;
  r.location.clear();
  r.redirectHop = false;
  r.hopBodyBytes = 0;
  r.connected = false;
  r.lastByteMs = NowMs();
  ShutDownSpoiltConnections(r);
  if (Curl().multiAddHandle(r.multi, e) != CURLM_OK) return false;
  r.attached = true;
  r.phase = Phase::kRunning;
  return true;
}

void CurlHttpClient::State::OnHopDone(Request& r, CURLcode result) {
  const bool answered = result == CURLE_OK && (r.finalBlock || r.redirectHop);
  if (!answered) {
    // No status line on a reused connection: what came (or nothing) belonged to no answer of
    // this request. Once more, on a new connection, when that can change nothing on the server.
    long newConnections = 0;
    Curl().easyGetinfo(r.easy, CURLINFO_NUM_CONNECTS, &newConnections);
    if (r.status == 0 && newConnections == 0 && !r.sentAgain && r.SafeToSendAgain()) {
      r.sentAgain = true;
      const UrlParts again = r.hop;
      if (!StartHop(r, again, true)) r.Fail(ExchangeFailure::kNoAnswer);
      return;
    }
    r.Fail(result == CURLE_OK ? ExchangeFailure::kNoAnswer : FailureOf(result));
    return;
  }
  // The connection stays for the next request, unless libcurl closed it.
  curl_socket_t socket = CURL_SOCKET_BAD;
  if (Curl().easyGetinfo(r.easy, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK &&
      socket != CURL_SOCKET_BAD) {
    keptSockets.insert(socket);
  }
  if (!r.redirectHop) {
    r.phase = Phase::kDone;
    return;
  }
  if (++r.redirects > kMaxRedirects) {
    r.Fail(ExchangeFailure::kNoAnswer);
    return;
  }
  const std::optional<UrlParts> next = RedirectTarget(r.hop, r.location);
  if (!next) {
    r.Fail(ExchangeFailure::kNoAnswer);
    return;
  }
  if (RedirectDropsBody(r.status, r.hopVerb)) {
    r.hopVerb = "GET";
    r.hopHasBody = false;
    r.headers = RedirectHeaders(r.headers, true, true);
  }
  if (!StartHop(r, *next, false)) r.Fail(ExchangeFailure::kNoAnswer);
}

// A request the program's end overtakes is abandoned at once, as a broken connection.
void CurlHttpClient::State::Drive(Request& r, const std::function<bool()>& enough) {
  while (r.phase == Phase::kRunning && !enough()) {
    if (whileWaiting) whileWaiting();
    if (ProgramEnding()) {
      r.Fail(ExchangeFailure::kNoAnswer);
      break;
    }
    int running = 0;
    if (Curl().multiPerform(r.multi, &running) != CURLM_OK) {
      r.Fail(ExchangeFailure::kNoAnswer);
      break;
    }
    int left = 0;
    while (CURLMsg* message = Curl().multiInfoRead(r.multi, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == r.easy) {
        OnHopDone(r, message->data.result);
        break;  // a new hop (or the end) makes the rest of the queue stale
      }
    }
    if (r.phase != Phase::kRunning || enough()) break;
    // The connect time-out is libcurl's own; silence once connected, and the whole time, are
    // measured here (libcurl's own time-out would start again with every hop).
    const int64_t now = NowMs();
    if ((r.connected && now - r.lastByteMs > r.Limits().stallTimeoutMs) ||
        now - r.startedMs > r.Limits().exchangeTimeoutMs) {
      r.Fail(ExchangeFailure::kTimeOut);
      break;
    }
    int ready = 0;
    Curl().multiPoll(r.multi, nullptr, 0, kPollMilliseconds, &ready);
  }
}

CurlHttpClient::CurlHttpClient(std::function<void()> whileWaiting)
    : state_(std::make_unique<State>()) {
  // libcurl writes the TLS session secrets to the file this names when it starts; the program
  // reads no environment, and its keys must not leak through one. So the variable goes before
  // the library is loaded (the first Curl()).
  unsetenv("SSLKEYLOGFILE");
  Curl().globalInit(CURL_GLOBAL_DEFAULT);
  state_->whileWaiting = std::move(whileWaiting);
  state_->share = Curl().shareInit();
  if (state_->share != nullptr) {
    Curl().shareSetopt(state_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    Curl().shareSetopt(state_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  }
}

CurlHttpClient::~CurlHttpClient() {
  state_->requests.clear();
  if (state_->share != nullptr) Curl().shareCleanup(state_->share);
  Curl().globalCleanup();
}

HttpHandle CurlHttpClient::OpenClient(const Text& agent, const Text& proxyList,
                                      const ExchangeLimits& limits) {
  if (state_->share == nullptr) return kNoHandle;
  Text proxy = proxyList;
  if (proxy.starts_with("http=")) proxy.erase(0, 5);
  if (!proxyList.empty() && proxy.empty()) return kNoHandle;
  const HttpHandle handle = state_->NewHandle();
  state_->clients[handle] = State::Client{agent, proxy, limits};
  return handle;
}

HttpHandle CurlHttpClient::Connect(HttpHandle client, const Text& host, int32_t port, bool secure) {
  const auto it = state_->clients.find(client);
  if (it == state_->clients.end() || !IsHostName(host) || port < 0 || port > 65535) {
    return kNoHandle;
  }
  UrlParts server{secure, text::ToLower(host), port, "/"};
  if (port == 0) server.port = secure ? 443 : 80;
  const HttpHandle handle = state_->NewHandle();
  state_->connections[handle] = State::Connection{it->second, server};
  return handle;
}

HttpHandle CurlHttpClient::OpenRequest(HttpHandle connection, const Text& verb, const Text& path,
                                       const Text& version) {
  const auto it = state_->connections.find(connection);
  if (it == state_->connections.end() || HasControlByte(verb) || verb.find(' ') != Text::npos) {
    return kNoHandle;
  }
  auto request = std::make_unique<State::Request>();
  request->connection = it->second;
  request->verb = verb;
  request->path = path;
  request->cookies = &state_->cookies;
  if (version == "HTTP/1.0") request->httpVersion = CURL_HTTP_VERSION_1_0;
  request->multi = Curl().multiInit();
  request->easy = Curl().easyInit();
  if (request->multi == nullptr || request->easy == nullptr) return kNoHandle;

  const State::Client& client = request->connection.client;
  CURL* e = request->easy;
  State::Request* r = request.get();
  Curl().easySetopt(e, CURLOPT_NOSIGNAL, 1L);
  // Connections and host-name lookups are shared by every request. A lookup lives libcurl's
  // minute, not the process's life, so a server that moves is found again without a restart.
  Curl().easySetopt(e, CURLOPT_SHARE, state_->share);
  Curl().easySetopt(e, CURLOPT_CLOSESOCKETFUNCTION, &State::OnCloseSocket);
  Curl().easySetopt(e, CURLOPT_CLOSESOCKETDATA, state_.get());
  Curl().easySetopt(e, CURLOPT_HTTP_VERSION, r->httpVersion);
  Curl().easySetopt(e, CURLOPT_USERAGENT, client.agent.c_str());
  // No proxy from the environment: an empty proxy means a direct connection, and no host is
  // exempted from a chosen one.
  Curl().easySetopt(e, CURLOPT_PROXY, client.proxy.c_str());
  Curl().easySetopt(e, CURLOPT_NOPROXY, "");
  if (!client.proxy.empty()) Curl().easySetopt(e, CURLOPT_PROXYTYPE, CURLPROXY_HTTP);
  Curl().easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // The certificate chain against the system's trust store (libcurl knows where Debian keeps
  // it), and the host name against the certificate: always.
  Curl().easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  Curl().easySetopt(e, CURLOPT_PATH_AS_IS, 1L);
  // Redirects are followed here, hop by hop, so that each hop's header lines can be chosen.
  Curl().easySetopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  Curl().easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                    static_cast<long>(client.limits.connectTimeoutMs));
  Curl().easySetopt(e, CURLOPT_HEADERFUNCTION, &State::OnHeader);
  Curl().easySetopt(e, CURLOPT_HEADERDATA, r);
  Curl().easySetopt(e, CURLOPT_WRITEFUNCTION, &State::OnBody);
  Curl().easySetopt(e, CURLOPT_WRITEDATA, r);
  Curl().easySetopt(e, CURLOPT_PREREQFUNCTION, &State::OnConnected);
  Curl().easySetopt(e, CURLOPT_PREREQDATA, r);

  const HttpHandle handle = state_->NewHandle();
  state_->requests[handle] = std::move(request);
  return handle;
}

bool CurlHttpClient::SendRequest(HttpHandle request, const Text& headers, const Text* body) {
  State::Request* r = state_->FindRequest(request);
  if (r == nullptr || r->phase != State::Phase::kIdle) return false;
  r->headers = headers;
  if (body != nullptr) r->body = *body;
  r->hopVerb = r->verb;
  r->hopHasBody = body != nullptr;
  r->startedMs = NowMs();
  r->origin = r->connection.server;
  r->origin.path = r->path;
  if (!state_->StartHop(*r, r->origin, false)) {
    r->Fail(ExchangeFailure::kNoAnswer);
    return false;
  }
  state_->Drive(*r, [r] { return r->finalBlock.has_value(); });
  return r->finalBlock.has_value() && r->phase != State::Phase::kFailed;
}

int32_t CurlHttpClient::ReadRequest(HttpHandle request, char* buffer, int32_t size) {
  State::Request* r = state_->FindRequest(request);
  if (r == nullptr || size <= 0) return -1;
  state_->Drive(*r, [r] { return r->HasPending(); });
  if (r->phase == State::Phase::kFailed) return -1;
  if (r->HasPending()) {
    const size_t count = std::min(static_cast<size_t>(size), r->pending.size() - r->pendingRead);
    r->pending.copy(buffer, count, r->pendingRead);
    r->pendingRead += count;
    if (r->pendingRead == r->pending.size()) {
      r->pending.clear();
      r->pendingRead = 0;
    }
    return static_cast<int32_t>(count);
  }
  return r->phase == State::Phase::kDone ? 0 : -1;
}

ExchangeFailure CurlHttpClient::Failure(HttpHandle request) {
  const State::Request* r = state_->FindRequest(request);
  return r == nullptr ? ExchangeFailure::kNoAnswer : r->failure;
}

std::optional<Text> CurlHttpClient::RawHeaders(HttpHandle request) {
  State::Request* r = state_->FindRequest(request);
  if (r == nullptr) return std::nullopt;
  return r->finalBlock;
}

void CurlHttpClient::Close(HttpHandle handle) {
  state_->requests.erase(handle);
  state_->connections.erase(handle);
  state_->clients.erase(handle);
}

void CurlHttpClient::StoreCookie(const Text& url, const Text& name, const Text& data) {
  state_->cookies.StoreForUrl(url, name, data);
}

const CookieStore& CurlHttpClient::Cookies() const {
  return state_->cookies.Store();
}

}  // namespace web
