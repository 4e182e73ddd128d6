/*
 * Runs a loopback imitation of the academic-affairs site for tests. Login checks the zjh and mm
 * parameters against the sample students and stores a random session id in a map from id to
 * student number. The grade, plan-entry and plan pages look the caller up through that cookie. The
 * configured Fault then rewrites, truncates, stalls or redirects the grade page, or stalls the
 * login answer. Bind must come before Serve. Stop sets a shared flag that stalled answers poll,
 * then ends both listening servers.
 */
#include "tools/sample-server/sample_server.h"

#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>

#include "tools/sample-server/sample_data.h"

namespace sample {

namespace {

constexpr const char* kHtml = "text/html; charset=GBK";
constexpr const char* kSessionCookie = "JSESSIONID";

// Option names of the faults. FaultNamed and FaultNames read this table in this order, so a new
// Fault needs its row here.
const struct {
  Fault fault;
  const char* name;
} kFaultNames[] = {
    {Fault::kNone, "none"},
    {Fault::kNoCourseRows, "no-rows"},
    {Fault::kServerError, "500"},
    {Fault::kLongHeader, "long-header"},
    {Fault::kZeroByte, "zero-byte"},
    {Fault::kInvalidGbk, "invalid-gbk"},
    {Fault::kCloseMidBody, "close-mid-body"},
    {Fault::kStall, "stall"},
    {Fault::kRedirectOtherPort, "redirect-other-port"},
    {Fault::kStallLogin, "stall-login"},
};

// Thirty-two uppercase hex digits from one generator seeded once. Handlers run on several server
// threads, so the static generator is drawn from only under the lock.
std::string NewSessionId() {
  static std::mutex mutex;
  static std::mt19937_64 random{std::random_device{}()};
  std::lock_guard<std::mutex> lock(mutex);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string id;
  for (int i = 0; i < 32; ++i) id += kHex[random() % 16];
  return id;
}

// The value of one cookie in a Cookie request line ("a=1; JSESSIONID=x").
std::string CookieValue(const std::string& cookieLine, const std::string& name) {
  // Splits at ';', skips leading spaces and semicolons, and matches "name=" at the start of each
  // pair. For "a=1; JSESSIONID=x" and JSESSIONID the second pair yields "x". A missing cookie or
  // an empty line yields "".
  size_t at = 0;
  while (at < cookieLine.size()) {
    while (at < cookieLine.size() && (cookieLine[at] == ' ' || cookieLine[at] == ';')) ++at;
    const size_t end = cookieLine.find(';', at);
    const std::string pair = cookieLine.substr(at, end == std::string::npos ? end : end - at);
    if (pair.starts_with(name + "=")) return pair.substr(name.size() + 1);
    at = end == std::string::npos ? cookieLine.size() : end + 1;
  }
  return {};
}

// A copy of the options with port 0, which Bind takes as "any free port".
SampleServerOptions OnAnyPort(SampleServerOptions options) {
  options.port = 0;
  return options;
}

}  // namespace

// Linear search by exact name; an unknown name gives nullopt.
std::optional<Fault> FaultNamed(std::string_view name) {
  for (const auto& entry : kFaultNames) {
    if (name == entry.name) return entry.fault;
  }
  return std::nullopt;
}

std::vector<std::string> FaultNames() {
  std::vector<std::string> names;
  for (const auto& entry : kFaultNames) names.emplace_back(entry.name);
  return names;
}

// State shared by every handler. The route lambdas hold a raw pointer to it, which stays valid
// because the servers it owns are what run them.
struct SampleServer::Impl {
  SampleServerOptions options;
  std::unique_ptr<httplib::Server> server;  // an SSLServer for --tls
  // The server to route and bind through, plain or TLS alike; owned by server.
  httplib::Server* http = nullptr;
  int port = 0;
  httplib::Server other;  // the second port of kRedirectOtherPort
  int otherPort = 0;
  // Set by Bind; Serve refuses to run without it.
  bool bound = false;
  // Read by stalled content providers on server threads and set by Stop on another thread, hence
  // atomic.
  std::atomic<bool> stopping{false};
  // Guards sessions, and also serialises the request log lines.
  std::mutex mutex;
  std::map<std::string, std::string> sessions;  // session id -> student number
  std::optional<SampleStudent> generated;

  // The generated student, when there is one, is checked before FindStudent, so its number takes
  // precedence.
  const SampleStudent* Find(const std::string& number) const {
    if (generated && number == generated->number) return &*generated;
    return FindStudent(number);
  }

  // Null when there is no session cookie or the id was never issued by Login.
  const SampleStudent* LoggedIn(const httplib::Request& request) {
    const std::string id = CookieValue(request.get_header_value("Cookie"), kSessionCookie);
    if (id.empty()) return nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    const auto it = sessions.find(id);
    return it == sessions.end() ? nullptr : Find(it->second);
  }

  // Unknown number and wrong password each get their own page and no cookie. Only a successful
  // login records a session and sets the cookie.
  void Login(const httplib::Request& request, httplib::Response& response) {
    const SampleStudent* student = Find(request.get_param_value("zjh"));
    if (student == nullptr) {
      response.set_content(UnknownNumberPage(), kHtml);
    } else if (request.get_param_value("mm") != student->password) {
      response.set_content(WrongPasswordPage(), kHtml);
    } else {
      const std::string id = NewSessionId();
      {
        std::lock_guard<std::mutex> lock(mutex);
        sessions[id] = student->number;
      }
      response.set_header("Set-Cookie", std::string(kSessionCookie) + "=" + id + "; Path=/");
      response.set_content(LoginSuccessPage(*student), kHtml);
    }
    // The stall applies to all three answers, failures included, since it runs after the page is
    // chosen.
    if (options.fault == Fault::kStallLogin) {
      const std::string page = std::move(response.body);
      response.body.clear();  // a body set would go out instead of the provider's half
      SendHalf(response, page, true);
    }
  }

  // Half of the page, then a close or a silence that lasts until the server stops.
  void SendHalf(httplib::Response& response, const std::string& page, bool stall) {
    // The provider announces the full length but writes only half, e.g. 250 of a 500-byte page.
    // Returning false then ends the connection short of the announced body. With stall, it first
    // sleeps in 20 ms steps until Stop sets stopping. The page is captured by value because the
    // provider runs after this call returns.
    response.set_content_provider(page.size(), kHtml,
                                  [this, page, stall](size_t, size_t, httplib::DataSink& sink) {
                                    sink.write(page.data(), page.size() / 2);
                                    while (stall && !stopping) usleep(20000);
                                    return false;
                                  });
  }

  // Builds the normal page for the caller, who may be logged out (null), then applies the
  // configured fault.
  void GradePage(const httplib::Request& request, httplib::Response& response) {
    const SampleStudent* student = LoggedIn(request);
    std::string page = sample::GradePage(student);
    switch (options.fault) {
      case Fault::kNone:
      case Fault::kStallLogin:
        break;
      case Fault::kNoCourseRows: {
        // A default student with no courses, used only when someone is logged in, so a logged-out
        // caller still gets the logged-out page.
        SampleStudent withoutCourses;
        page = sample::GradePage(student == nullptr ? nullptr : &withoutCourses);
        break;
      }
      case Fault::kServerError:
        response.status = 500;
        response.set_content(ServerErrorPage(), kHtml);
        return;
      case Fault::kLongHeader:
        response.set_header("X-Padding", std::string(1100, 'p'));
        break;
      case Fault::kZeroByte: {
        // Looks for the second row marker by searching again one past the first. A zero byte there
        // falls just after the first row. With no second marker it goes at the middle of the page.
        const size_t second = page.find(kGradeRowMarker, page.find(kGradeRowMarker) + 1);
        page.insert(second == std::string::npos ? page.size() / 2 : second, 1, '\0');
        break;
      }
      case Fault::kInvalidGbk:
        if (student != nullptr && !student->courses.empty()) {
          const std::string& name = student->courses.front().name;
          const size_t at = page.find(name);
          // Two bytes are inserted right after the first occurrence of the first course's name.
          // With no courses or no match the page is unchanged.
          if (at != std::string::npos) page.insert(at + name.size(), "\xFF\x80");
        }
        break;
      case Fault::kCloseMidBody:
      case Fault::kStall:
        // These return before set_content below, which would otherwise replace the provider.
        SendHalf(response, page, options.fault == Fault::kStall);
        return;
      case Fault::kRedirectOtherPort:
        // An absolute URL on the second, always plain-http server.
        response.set_redirect(
            "http://127.0.0.1:" + std::to_string(otherPort) + "/" + std::string(kGradePath), 302);
        return;
    }
    response.set_content(page, kHtml);
  }

  // Dispatches on oper: sxinfo is the grade page with its faults, lnjhqk the plan entry page,
  // anything else a 404.
  void GradeAction(const httplib::Request& request, httplib::Response& response) {
    const std::string oper = request.get_param_value("oper");
    if (oper == "sxinfo") {
      GradePage(request, response);
    } else if (oper == "lnjhqk") {
      response.set_content(PlanEntryPage(LoggedIn(request)), kHtml);
    } else {
      response.status = 404;
      response.set_content(NotFoundPage(), kHtml);
    }
  }

  void PlanAction(const httplib::Request& request, httplib::Response& response) {
    if (request.get_param_value("oper") == "detail") {
      response.set_content(PlanPage(LoggedIn(request)), kHtml);
    } else {
      response.status = 404;
      response.set_content(NotFoundPage(), kHtml);
    }
  }
};

// Sets up routes and options only; nothing listens until Bind and Serve.
SampleServer::SampleServer(SampleServerOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  if (options.tls) {
    impl_->server = std::make_unique<httplib::SSLServer>(options.tls->certificate.c_str(),
                                                         options.tls->key.c_str());
  } else {
    impl_->server = std::make_unique<httplib::Server>();
  }
  impl_->http = impl_->server.get();
  // With 0 or fewer courses no generated student exists and logins under its number fail.
  if (options.generatedCourses > 0) impl_->generated = GeneratedStudent(options.generatedCourses);
  Impl* impl = impl_.get();
  // Each answer leaves at once, as from a real server: with Nagle's algorithm on, an answer
  // written in two pieces on a kept-alive connection waits for the client's delayed ACK.
  impl->http->set_tcp_nodelay(true);
  impl->other.set_tcp_nodelay(true);
  // A 1-second keep-alive limit, so idle kept-alive connections do not hold the server open long.
  impl->http->set_keep_alive_timeout(1);
  const auto login = [impl](const httplib::Request& q, httplib::Response& r) { impl->Login(q, r); };
  // Login answers both GET and POST.
  impl->http->Get(std::string("/") + kLoginPath, login);
  impl->http->Post(std::string("/") + kLoginPath, login);
  impl->http->Get("/gradeLnAllAction.do", [impl](const httplib::Request& q, httplib::Response& r) {
    impl->GradeAction(q, r);
  });
  impl->http->Get("/lnjhqkAction.do", [impl](const httplib::Request& q, httplib::Response& r) {
    impl->PlanAction(q, r);
  });
  if (options.logRequests) {
    // Returning Unhandled lets routing go on normally after the log line.
    impl->http->set_pre_routing_handler([impl](const httplib::Request& q, httplib::Response&) {
      std::lock_guard<std::mutex> lock(impl->mutex);
      std::printf("request %s\n", q.path.c_str());
      std::fflush(stdout);
      return httplib::Server::HandlerResponse::Unhandled;
    });
  }
  // Fills only empty bodies, so the 500 and 404 pages set by the handlers keep their own content.
  // Unrouted paths get the not-found page.
  impl->http->set_error_handler([](const httplib::Request&, httplib::Response& r) {
    if (r.body.empty()) r.set_content(NotFoundPage(), kHtml);
  });
  impl->other.set_keep_alive_timeout(1);
  // The second port serves the grade page without faults, and only to requests that carry no
  // Referer header.
  impl->other.Get("/gradeLnAllAction.do", [impl](const httplib::Request& q, httplib::Response& r) {
    if (q.has_header("Referer")) {
      r.status = 400;
      r.set_content("<html><body><h1>400 Referer from another server</h1></body></html>", kHtml);
    } else {
      r.set_content(sample::GradePage(impl->LoggedIn(q)), kHtml);
    }
  });
}

SampleServer::~SampleServer() {
  Stop();
}

bool SampleServer::Bind() {
  // is_valid is false when the TLS certificate or key could not be loaded.
  if (!impl_->http->is_valid()) return false;  // a certificate or key that cannot be read
  if (impl_->options.fault == Fault::kRedirectOtherPort) {
    // The second port is bound first, and only for kRedirectOtherPort; otherPort stays 0
    // otherwise, which Serve tests.
    impl_->otherPort = impl_->other.bind_to_any_port("127.0.0.1");
    if (impl_->otherPort <= 0) return false;
  }
  if (impl_->options.port == 0) {
    impl_->port = impl_->http->bind_to_any_port("127.0.0.1");
    impl_->bound = impl_->port > 0;
  } else {
    impl_->bound = impl_->http->bind_to_port("127.0.0.1", impl_->options.port);
    if (impl_->bound) impl_->port = impl_->options.port;
  }
  return impl_->bound;
}

int SampleServer::Port() const {
  return impl_->port;
}

std::string SampleServer::Base() const {
  // The test certificates name localhost (an address in a certificate is not matched by every
  // client).
  const char* server = impl_->options.tls ? "https://localhost:" : "http://127.0.0.1:";
  return server + std::to_string(impl_->port) + "/";
}

// Blocks until Stop. For the redirect fault, the second server runs on its own thread and is
// waited on for up to 5000 × 1 ms. It is stopped and joined once the main server returns.
bool SampleServer::Serve() {
  if (!impl_->bound) return false;
  if (impl_->otherPort == 0) return impl_->http->listen_after_bind();
  std::thread other([this] { impl_->other.listen_after_bind(); });
  for (int i = 0; i < 5000 && !impl_->other.is_running(); ++i) usleep(1000);
  const bool served = impl_->http->listen_after_bind();
  impl_->other.stop();
  other.join();
  return served;
}

bool SampleServer::IsServing() const {
  return impl_->http->is_running();
}

// The flag is set before the servers stop, so stalled providers leave their sleep loops and their
// connections can end.
void SampleServer::Stop() {
  impl_->stopping = true;
  impl_->http->stop();
  impl_->other.stop();
}

BackgroundSampleServer::BackgroundSampleServer(Fault fault)
    : BackgroundSampleServer(SampleServerOptions{0, fault}) {}

// Any port in the options is replaced by 0. A failed Bind throws instead of leaving a server that
// never serves.
BackgroundSampleServer::BackgroundSampleServer(SampleServerOptions options)
    : server_(OnAnyPort(options)) {
  if (!server_.Bind()) throw std::runtime_error("sample server: no free loopback port");
  thread_ = std::thread([this] { server_.Serve(); });
  // Until it serves, a stop would be lost.
  for (int i = 0; i < 5000 && !server_.IsServing(); ++i) usleep(1000);
}

// Stop first, so the Serve call on thread_ returns and the join can finish.
BackgroundSampleServer::~BackgroundSampleServer() {
  server_.Stop();
  thread_.join();
}

}  // namespace sample
