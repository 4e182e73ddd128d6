// A TCP proxy on loopback that makes the link as long as a campus network: the first bytes of a
// new connection arrive 1.5 round trips after its connect (the handshake, then the request's
// half trip), every later chunk half a trip after it was sent, in both directions, and the end
// of a direction half a trip after it was sent too. It counts the connections and times the span
// from the first connection to the last byte delivered back, so that a session's network time
// can be read apart from the programs' start-up and drawing.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace bench {

class LatencyProxy {
 public:
  using Clock = std::chrono::steady_clock;

  // Listens on 127.0.0.1:listenPort and passes every connection to 127.0.0.1:targetPort.
  LatencyProxy(int listenPort, int targetPort);
  ~LatencyProxy();
  LatencyProxy(const LatencyProxy&) = delete;
  LatencyProxy& operator=(const LatencyProxy&) = delete;

  // The round trip of connections accepted from now on.
  void SetRoundTrip(std::chrono::milliseconds roundTrip) { roundTripMs_ = roundTrip.count(); }
  // Forgets the connections and the span counted so far.
  void Reset();
  int Connections() const { return connections_; }
  // From the first connection since Reset to the last byte delivered to a client.
  double SpanMilliseconds() const;

 private:
  struct Connection;
  void AcceptLoop();
  void Serve(int client);

  int listener_ = -1;
  int targetPort_ = 0;
  std::atomic<long> roundTripMs_{0};
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  Clock::time_point first_{}, last_{};
  std::vector<std::thread> threads_;
  std::vector<int> sockets_;
  std::thread acceptor_;
};

}  // namespace bench
