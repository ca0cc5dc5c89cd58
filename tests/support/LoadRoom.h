#pragma once

#include <chrono>

// What a test adds to a time the program promises, for a machine busy with
// other builds beside the tests (CI runs two roots side by side). The faults
// these bounds catch wait for a sound server: 3 s, or for ever.
inline constexpr std::chrono::milliseconds LoadRoom{300};
