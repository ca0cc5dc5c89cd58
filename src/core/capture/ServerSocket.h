#pragma once

#include <string>

// Where a refused dial went: a hung server's full listen queue refuses a
// connection (EAGAIN) as a socket with nobody listening does, and libpulse
// says "connection refused" for both.
namespace ServerSocket {

// Which of the sockets a refused dial may have tried is a server's whose
// listen queue is full: the last address libpulse names (tried, may be
// null), and those of PULSE_SERVER or, without it, the user's own socket
// (libpulse's default, unless its configuration names another). Empty:
// none.
std::string Listening(const char* tried);

} // namespace ServerSocket
