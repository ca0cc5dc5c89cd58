#pragma once

#include <stdexcept>

// Raised when the system refuses to create a thread.
class EThread : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
