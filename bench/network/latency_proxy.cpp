#include "bench/network/latency_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

using Clock = LatencyProxy::Clock;

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

void NoDelay(int s) {
  const int yes = 1;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

// One direction of a connection: what was read, each chunk with the moment it is due on the
// other side; an empty chunk is the end of the direction.
class Delayed {
 public:
  void Push(Clock::time_point due, std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!queue_.empty() && due < queue_.back().first) due = queue_.back().first;  // in order
    queue_.emplace_back(due, std::move(bytes));
    ready_.notify_one();
  }
  std::pair<Clock::time_point, std::string> Pop() {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return !queue_.empty(); });
    auto front = std::move(queue_.front());
    queue_.pop_front();
    return front;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::pair<Clock::time_point, std::string>> queue_;
};

}  // namespace

LatencyProxy::LatencyProxy(int listenPort, int targetPort) : targetPort_(targetPort) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  const int yes = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  const sockaddr_in address = Loopback(listenPort);
  if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 64) != 0) {
    close(listener_);
    throw std::runtime_error("the proxy cannot listen on 127.0.0.1:" + std::to_string(listenPort));
  }
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

LatencyProxy::~LatencyProxy() {
  stopping_ = true;
  acceptor_.join();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const int s : sockets_) shutdown(s, SHUT_RDWR);
  }
  for (std::thread& t : threads_) t.join();
  for (const int s : sockets_) close(s);
  close(listener_);
}

void LatencyProxy::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  connections_ = 0;
  first_ = last_ = Clock::time_point{};
}

double LatencyProxy::SpanMilliseconds() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::chrono::duration<double, std::milli>(last_ - first_).count();
}

void LatencyProxy::AcceptLoop() {
  while (!stopping_) {
    pollfd readable{listener_, POLLIN, 0};
    if (poll(&readable, 1, 20) <= 0) continue;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    const auto accepted = Clock::now();
    ++connections_;
    std::lock_guard<std::mutex> lock(mutex_);
    if (first_ == Clock::time_point{}) first_ = accepted;
    sockets_.push_back(client);
    threads_.emplace_back([this, client] { Serve(client); });
  }
}

void LatencyProxy::Serve(int client) {
  const auto connected = Clock::now();
  const auto halfTrip = std::chrono::microseconds(roundTripMs_ * 500);
  const int server = socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = Loopback(targetPort_);
  if (connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(server);
    shutdown(client, SHUT_RDWR);
    return;
  }
  NoDelay(server);
  NoDelay(client);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sockets_.push_back(server);
  }
  // Reads from one side and queues each chunk for the other, half a trip later (the request's
  // first bytes no earlier than 1.5 round trips after the connect).
  const auto reader = [halfTrip](int from, Delayed& queue, Clock::time_point earliest) {
    char buffer[65536];
    for (;;) {
      const ssize_t n = recv(from, buffer, sizeof buffer, 0);
      // Acknowledge at once: a delayed acknowledgement would hold the server's next write
      // (Nagle) on loopback, a wait the emulated link does not mean to add.
      const int yes = 1;
      setsockopt(from, IPPROTO_TCP, TCP_QUICKACK, &yes, sizeof yes);
      const auto due = std::max(Clock::now() + halfTrip, earliest);
      if (n <= 0) {
        queue.Push(due, {});
        return;
      }
      queue.Push(due, std::string(buffer, static_cast<size_t>(n)));
    }
  };
  const auto writer = [this](int to, Delayed& queue, bool toClient) {
    for (;;) {
      auto [due, bytes] = queue.Pop();
      std::this_thread::sleep_until(due);
      if (bytes.empty()) {
        shutdown(to, SHUT_WR);
        return;
      }
      size_t sent = 0;
      while (sent < bytes.size()) {
        const ssize_t n = send(to, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      if (toClient) {
        std::lock_guard<std::mutex> lock(mutex_);
        last_ = Clock::now();
      }
    }
  };
  Delayed up, down;
  std::thread upReader(reader, client, std::ref(up), connected + 3 * halfTrip);
  std::thread upWriter(writer, server, std::ref(up), false);
  std::thread downReader(reader, server, std::ref(down), Clock::time_point{});
  writer(client, down, true);
  // The answer's end has gone to the client: nothing more comes from this connection.
  shutdown(client, SHUT_RDWR);
  shutdown(server, SHUT_RDWR);
  upReader.join();
  upWriter.join();
  downReader.join();
}

}  // namespace bench
