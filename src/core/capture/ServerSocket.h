#pragma once

#include <string>

// Where a refused dial went: a hung server's full listen queue refuses a
// connection (EAGAIN) as a socket with nobody listening does, and libpulse
// says "connection refused" for both.
namespace ServerSocket {

// Which of the sockets a dial tried a server listens on, answering or not:
// the last address libpulse names (tried, may be null), and those of
// PULSE_SERVER or, without it, the user's own socket. Empty: none.
std::string Listening(const char* tried);

} // namespace ServerSocket
