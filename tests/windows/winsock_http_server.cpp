// The loopback test server of tests/web (raw_http_server.h) over Winsock, for the Windows suites.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "raw_http_server.h"

#include <chrono>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace webtest {

namespace {

// Every wait for readability lasts at most one tick, so the accept and serve loops see stopping_
// within about 20 ms; pauses sleep a quarter tick (5 ms) at a time.
constexpr int kTickMs = 20;

// Winsock is started once for the test process and left running.
void StartWinsock() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) throw std::runtime_error("WSAStartup");
}

// Takes the int that ListenOnLoopback or AcceptLoop narrowed the SOCKET to and widens it back for
// closesocket.
void close(int s) {
  closesocket(static_cast<SOCKET>(s));
}

void SleepMs(int milliseconds) {
  Sleep(static_cast<DWORD>(milliseconds));
}

int ListenOnLoopback(int* port, int backlog = 16) {
  StartWinsock();
  const int s = static_cast<int>(socket(AF_INET, SOCK_STREAM, 0));
  if (s < 0) throw std::runtime_error("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(s, backlog) != 0) {
    close(s);
    throw std::runtime_error("bind/listen");
  }
  int length = sizeof address;
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return s;
}

// Waits up to one tick for the socket to become readable.
bool Readable(int s) {
  WSAPOLLFD p{static_cast<SOCKET>(s), POLLRDNORM, 0};
  return WSAPoll(&p, 1, kTickMs) > 0;
}

// Searches a lowercased copy so any spelling of the header matches, then reads the number from the
// original head 17 characters on, the length of the searched text. The leading CRLF means the
// header cannot be the first line. For "POST / HTTP/1.1\r\nContent-Length: 5", the result is 5.
// Without the header, the result is 0.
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

// headerLines is pasted before Content-Length, so each of its lines must end in CRLF. A body of
// "page" gets "Content-Length: 4", and the close step ends the connection after the send.
Script Answer(const std::string& statusLine, const std::string& headerLines,
              const std::string& body) {
  return {Send(statusLine + "\r\n" + headerLines + "Content-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body),
          CloseConnection()};
}

// With no close step, Run returns true and Serve waits on the same connection for the next
// request.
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

// The listener is bound before the accept thread starts, so port_ and Base() are valid as soon as
// the constructor returns.
RawHttpServer::RawHttpServer(std::function<Script(const std::string&)> answer)
    : answer_(std::move(answer)) {
  listener_ = ListenOnLoopback(&port_);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

// stopping_ is set first so every loop and pause ends within a tick. The acceptor is joined before
// connections_ is walked because AcceptLoop appends to that vector without a lock.
RawHttpServer::~RawHttpServer() {
  stopping_ = true;
  acceptor_.join();
  for (std::thread& t : connections_) t.join();
  close(listener_);
}

std::string RawHttpServer::Base() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

// Returns a copy under the lock, since Serve threads append concurrently.
std::vector<std::string> RawHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void RawHttpServer::AcceptLoop() {
  while (!stopping_) {
    if (!Readable(listener_)) continue;
    const int s = static_cast<int>(accept(listener_, nullptr, nullptr));
    if (s < 0) continue;
    ++accepted_;
    connections_.emplace_back([this, s] { Serve(s); });
  }
}

void RawHttpServer::Serve(int s) {
  std::string received;
  bool open = true;
  while (open && !stopping_) {
    // One request: the header block, then the body its Content-Length announces.
    size_t headEnd = received.find("\r\n\r\n");
    while (!stopping_ &&
           (headEnd == std::string::npos ||
            received.size() < headEnd + 4 + ContentLength(received.substr(0, headEnd)))) {
      if (!Readable(s)) continue;
      char buffer[65536];
      const int n = recv(s, buffer, sizeof buffer, 0);
      // Zero means the peer closed and negative means an error; either one ends this connection.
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
    received.erase(0, length);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
    }
    // Run's false, from a close step or a failed send, ends the loop and closes the socket.
    open = Run(s, answer_(request));
  }
  close(s);
}

bool RawHttpServer::Run(int s, const Script& script) {
  for (const Step& step : script) {
    switch (step.kind) {
      case Step::Kind::kSend: {
        size_t sent = 0;
        while (sent < step.bytes.size()) {
          const int n =
              send(s, step.bytes.data() + sent, static_cast<int>(step.bytes.size() - sent), 0);
          if (n <= 0) return false;
          sent += static_cast<size_t>(n);
        }
        break;
      }
      case Step::Kind::kPause: {
        // Measured against a deadline and cut short by stopping_, so destroying the server never
        // waits out a long stall.
        const long long until = NowMs() + step.milliseconds;
        while (!stopping_ && NowMs() < until) SleepMs(kTickMs / 4);
        break;
      }
      // Steps after a close are never run; Serve closes the socket once this returns false.
      case Step::Kind::kClose:
        return false;
    }
  }
  return true;
}

// Binds and closes a listener only to learn a port number; the port is known to be free only up to
// that close.
int UnusedPort() {
  int port = 0;
  const int s = ListenOnLoopback(&port);
  close(s);
  return port;
}

}  // namespace webtest
