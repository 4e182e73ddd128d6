/*
 * Serves scripted HTTP answers on loopback. An acceptor thread starts one thread per accepted
 * connection, and each of those threads cuts the byte stream into requests by the blank line and
 * Content-Length. Each request is recorded under the mutex, and the connection thread then plays
 * the Script that answer_ returns for it. Every wait polls stopping_ in short slices, so the
 * destructor can end all threads quickly.
 */
#include "raw_http_server.h"

#include <cctype>
#include <chrono>
#include <cstdlib>

#include "socket_shim.h"

namespace webtest {

namespace {

constexpr int kTickMs = 20;

// Searches a lower-cased copy, so any letter case matches. The 17 skipped bytes are the CRLF plus
// "content-length:", and strtoul skips the following spaces. An absent header or no digits gives
// 0, and "\r\nContent-Length: 7" gives 7.
size_t ContentLength(const std::string& head) {
  std::string lower;
  for (const char c : head) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  return static_cast<size_t>(std::strtoul(head.c_str() + at + 17, nullptr, 10));
}

}  // namespace

Step Send(std::string bytes) {
  return Step{Step::Kind::kSend, std::move(bytes), 0};
}
Step Pause(int milliseconds) {
  return Step{Step::Kind::kPause, {}, milliseconds};
}
Step CloseConnection() {
  return Step{Step::Kind::kClose, {}, 0};
}

Script Answer(const std::string& statusLine, const std::string& headerLines,
              const std::string& body) {
  return {Send(statusLine + "\r\n" + headerLines + "Content-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body),
          CloseConnection()};
}

Script Ok(const std::string& body, const std::string& headerLines) {
  return Answer("HTTP/1.1 200 OK", headerLines, body);
}

int Count(const std::string& haystack, const std::string& needle) {
  int count = 0;
  // Resuming one byte past each match counts overlaps: "aa" occurs twice in "aaa".
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

Script KeptAnswer(const std::string& statusLine, const std::string& headerLines,
                  const std::string& body) {
  return {Send(statusLine + "\r\n" + headerLines +
               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body)};
}

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

RawHttpServer::RawHttpServer(std::function<Script(const std::string&)> answer, bool ipv6)
    : answer_(std::move(answer)), ipv6_(ipv6) {
  listener_ = shim::ListenOnLoopback(&port_, 16, ipv6);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

// The acceptor must be joined before connections_ is walked, because only its thread appends to
// that vector. Each connection thread notices stopping_ within one tick and returns.
RawHttpServer::~RawHttpServer() {
  stopping_ = true;
  acceptor_.join();
  for (std::thread& t : connections_) t.join();
  shim::CloseSocket(listener_);
}

std::string RawHttpServer::Base() const {
  return (ipv6_ ? "http://[::1]:" : "http://127.0.0.1:") + std::to_string(port_) + "/";
}

std::vector<std::string> RawHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void RawHttpServer::AcceptLoop() {
  while (!stopping_) {
    // Waiting at most one tick lets the loop see stopping_ about every 20 ms.
    if (!shim::WaitReadable(listener_, kTickMs)) continue;
    const shim::Socket s = shim::Accept(listener_);
    if (s == shim::kNoSocket) continue;
    ++accepted_;
    connections_.emplace_back([this, s] { Serve(s); });
  }
}

void RawHttpServer::Serve(shim::Socket s) {
  std::string received;
  bool open = true;
  while (open && !stopping_) {
    // One request: the header block, then the body its Content-Length announces.
    size_t headEnd = received.find("\r\n\r\n");
    while (!stopping_ &&
           (headEnd == std::string::npos ||
            received.size() < headEnd + 4 + ContentLength(received.substr(0, headEnd)))) {
      if (!shim::WaitReadable(s, kTickMs)) continue;
      char buffer[65536];
      const long n = shim::Receive(s, buffer, sizeof buffer);
      if (n <= 0) {
        open = false;
        break;
      }
      received.append(buffer, static_cast<size_t>(n));
      headEnd = received.find("\r\n\r\n");
    }
    if (!open || stopping_) break;
    const size_t length = headEnd + 4 + ContentLength(received.substr(0, headEnd));
    const std::string request = received.substr(0, length);
    // Erasing only this request keeps any bytes already received for the next request on this
    // connection.
    received.erase(0, length);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
    }
    // Run returns false after a close step or a failed send, which ends the connection.
    open = Run(s, answer_(request));
  }
  shim::CloseSocket(s);
}

bool RawHttpServer::Run(shim::Socket s, const Script& script) {
  for (const Step& step : script) {
    switch (step.kind) {
      case Step::Kind::kSend:
        if (!shim::SendAll(s, step.bytes)) return false;
        break;
      case Step::Kind::kPause: {
        // Sleeping in 5 ms slices lets the destructor cut a long pause short.
        const long long until = NowMs() + step.milliseconds;
        while (!stopping_ && NowMs() < until) shim::SleepMs(kTickMs / 4);
        break;
      }
      case Step::Kind::kClose:
        return false;
    }
  }
  return true;
}

int UnusedPort() {
  // Takes an ephemeral port from a listener and closes it at once, so nothing listens there
  // afterwards.
  int port = 0;
  const shim::Socket s = shim::ListenOnLoopback(&port, 16);
  shim::CloseSocket(s);
  return port;
}

FullListener::FullListener() {
  // A backlog of 0 keeps the queue as short as the system allows, so four connections fill it. The
  // 50 ms sleep gives them time to reach the listener.
  listener_ = shim::ListenOnLoopback(&port_, 0);
  // Fill the queue: connections that complete and wait to be accepted, then ones that hang.
  for (int i = 0; i < 4; ++i) queued_.push_back(shim::ConnectWithoutWaiting(port_));
  shim::SleepMs(50);
}

FullListener::~FullListener() {
  for (const shim::Socket s : queued_) shim::CloseSocket(s);
  shim::CloseSocket(listener_);
}

}  // namespace webtest
