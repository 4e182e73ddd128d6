// The few socket calls the loopback test server makes, so that one server (raw_http_server.cpp)
// runs over POSIX sockets in the Linux suites (curl/socket_shim.cpp) and over Winsock in the
// Windows suites (wininet/socket_shim.cpp).
// Every socket is bound to a loopback address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace webtest::shim {

using Socket = intptr_t;
inline constexpr Socket kNoSocket = -1;

// A listening socket on 127.0.0.1 (::1 with ipv6) and an ephemeral port (written to *port);
// throws on failure.
Socket ListenOnLoopback(int* port, int backlog, bool ipv6 = false);
// The next connection of a listener; kNoSocket when none could be taken.
Socket Accept(Socket listener);
// A connection to 127.0.0.1:port that does not wait for its completion.
Socket ConnectWithoutWaiting(int port);
// Whether the socket becomes readable within milliseconds.
bool WaitReadable(Socket s, int milliseconds);
// Up to size bytes; 0 or less once the peer has closed or the socket failed.
long Receive(Socket s, char* buffer, size_t size);
// All the bytes; false when the connection broke.
bool SendAll(Socket s, const std::string& bytes);
void CloseSocket(Socket s);
void SleepMs(int milliseconds);

}  // namespace webtest::shim
