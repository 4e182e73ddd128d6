// The loopback test server's socket calls over Winsock, for the Windows suites.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <stdexcept>

#include "tests/web/socket_shim.h"

namespace webtest::shim {

namespace {

// Winsock is started once for the test process and left running.
void StartWinsock() {
  // The lambda runs only on the first call and its result is kept, so a failed start is never
  // retried and every later call throws again.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) throw std::runtime_error("WSAStartup");
}

// The shim's Socket values are the Winsock handles themselves, so a plain cast converts them back.
SOCKET Native(Socket s) {
  return static_cast<SOCKET>(s);
}

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<u_short>(port));
  return address;
}

sockaddr_storage Loopback(int port, bool ipv6) {
  sockaddr_storage storage{};
  if (ipv6) {
    auto& address = reinterpret_cast<sockaddr_in6&>(storage);
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    address.sin6_port = htons(static_cast<u_short>(port));
  } else {
    reinterpret_cast<sockaddr_in&>(storage) = Loopback(port);
  }
  return storage;
}

}  // namespace

Socket ListenOnLoopback(int* port, int backlog, bool ipv6) {
  StartWinsock();
  const SOCKET s = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
  if (s == INVALID_SOCKET) throw std::runtime_error("socket");
  // Port 0 lets the system choose a free port, which getsockname reads back below; for example, if
  // bind picks 50123, *port becomes 50123.
  sockaddr_storage address = Loopback(0, ipv6);
  int length = sizeof address;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(s, backlog) != 0) {
    closesocket(s);
    throw std::runtime_error("bind/listen");
  }
  // length starts at the size of the storage and is the only size getsockname may fill; the port
  // is then read from whichever family the socket was made with.
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                     : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
  return static_cast<Socket>(s);
}

Socket Accept(Socket listener) {
  const SOCKET s = accept(Native(listener), nullptr, nullptr);
  if (s == INVALID_SOCKET) return kNoSocket;
  // Each write leaves at once, as from a real server.
  const BOOL yes = TRUE;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&yes), sizeof yes);
  return static_cast<Socket>(s);
}

// The socket is switched to nonblocking before connect, so connect returns at once and the
// handshake goes on without the caller; neither call's result is checked here.
Socket ConnectWithoutWaiting(int port) {
  StartWinsock();
  const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  u_long nonBlocking = 1;
  ioctlsocket(s, FIONBIO, &nonBlocking);
  const sockaddr_in address = Loopback(port);
  connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return static_cast<Socket>(s);
}

// True only when WSAPoll reports an event within milliseconds; a timeout (0) or a poll error
// (negative) both give false.
bool WaitReadable(Socket s, int milliseconds) {
  WSAPOLLFD p{Native(s), POLLRDNORM, 0};
  return WSAPoll(&p, 1, milliseconds) > 0;
}

// Passes recv's result through: a byte count, 0 once the peer has closed, or a negative value on
// error; size is narrowed to int.
long Receive(Socket s, char* buffer, size_t size) {
  return recv(Native(s), buffer, static_cast<int>(size), 0);
}

// send may take only part of the bytes, so it loops from the offset reached; the first zero or
// negative result gives false, with an unknown part already sent.
bool SendAll(Socket s, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const int n = send(Native(s), bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

void CloseSocket(Socket s) {
  closesocket(Native(s));
}

void SleepMs(int milliseconds) {
  Sleep(static_cast<DWORD>(milliseconds));
}

}  // namespace webtest::shim
