/*
 * Thin wrappers over POSIX sockets for the loopback test servers: listening on a port the kernel
 * picks, accepting with Nagle's delay off, connecting without blocking, waiting with poll, sending
 * in full and sleeping. A Socket is used as a plain file descriptor throughout. ListenOnLoopback
 * reports the chosen port through its out-parameter, so callers learn it only after binding.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/web/socket_shim.h"

namespace webtest::shim {

namespace {
sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

// The storage is zeroed first and is large enough for either family, so one buffer serves bind and
// getsockname.
sockaddr_storage Loopback(int port, bool ipv6) {
  sockaddr_storage storage{};
  if (ipv6) {
    auto& address = reinterpret_cast<sockaddr_in6&>(storage);
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    address.sin6_port = htons(static_cast<uint16_t>(port));
  } else {
    reinterpret_cast<sockaddr_in&>(storage) = Loopback(port);
  }
  return storage;
}
}  // namespace

// Binding port 0 lets the kernel choose a free port; socket, bind or listen failure throws, and
// the descriptor is closed on bind or listen failure.
Socket ListenOnLoopback(int* port, int backlog, bool ipv6) {
  const int s = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
  if (s < 0) throw std::runtime_error("socket");
  const int yes = 1;
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_storage address = Loopback(0, ipv6);
  socklen_t length = sizeof address;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(s, backlog) != 0) {
    close(s);
    throw std::runtime_error("bind/listen");
  }
  // getsockname overwrites the address with the port actually assigned; length starts at the full
  // storage size.
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                     : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
  return s;
}

Socket Accept(Socket listener) {
  const int s = accept(static_cast<int>(listener), nullptr, nullptr);
  // A failed accept gives kNoSocket rather than throwing.
  if (s < 0) return kNoSocket;
  // Each write leaves at once, as from a real server.
  const int yes = 1;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  return s;
}

// The socket is non-blocking, so connect returns before the handshake completes.
Socket ConnectWithoutWaiting(int port) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  const sockaddr_in address = Loopback(port);
  connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return s;
}

// Only a poll result above zero counts, so a timeout and a poll error both give false.
bool WaitReadable(Socket s, int milliseconds) {
  pollfd p{static_cast<int>(s), POLLIN, 0};
  return poll(&p, 1, milliseconds) > 0;
}

long Receive(Socket s, char* buffer, size_t size) {
  return static_cast<long>(recv(static_cast<int>(s), buffer, size, 0));
}

// send may write only part of the buffer, hence the loop; MSG_NOSIGNAL turns a closed peer into an
// error return instead of SIGPIPE, and any result of zero or less gives false.
bool SendAll(Socket s, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n =
        send(static_cast<int>(s), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

void CloseSocket(Socket s) {
  close(static_cast<int>(s));
}

void SleepMs(int milliseconds) {
  // usleep takes microseconds, hence the factor of 1000.
  usleep(static_cast<useconds_t>(milliseconds) * 1000);
}

}  // namespace webtest::shim
