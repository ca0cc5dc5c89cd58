#pragma once

#include <stdexcept>

// Every failure of the capture input: the message names the device and
// carries the sound system's own error text.
class EAuException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
