#pragma once

#include "TAuError.h"

#include <stdexcept>
#include <string>

// Every failure of the capture input: a code and its arguments. what() is a
// plain technical line for logs and tests; the window words the code.
class EAuException : public std::runtime_error {
public:
    EAuException(TAuError code, TAuErrorArgs args)
        : std::runtime_error(Describe(code, args))
        , m_code(code)
        , m_args(std::move(args)) {}

    TAuError Code() const noexcept { return m_code; }
    const TAuErrorArgs& Args() const noexcept { return m_args; }

    static const char* Name(TAuError code) noexcept;

private:
    static std::string Describe(TAuError code, const TAuErrorArgs& args);

    TAuError m_code;
    TAuErrorArgs m_args;
};
