#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

// What the process holds now: threads, open descriptors, resident memory.
namespace ProcessProbe {

inline int CountEntries(const char* dir) {
    int count = 0;
    if (DIR* d = opendir(dir)) {
        while (const dirent* entry = readdir(d))
            count += entry->d_name[0] != '.';
        closedir(d);
    }
    return count;
}

inline int Threads() {
    return CountEntries("/proc/self/task");
}

// Less the one that CountEntries itself opens.
inline int OpenFiles() {
    return CountEntries("/proc/self/fd") - 1;
}

inline long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// Prints a figure of the run, for docs/reliability.md (ctest -V shows it).
inline void Report(const char* name, long value) {
    std::printf("figure %s = %ld\n", name, value);
}

} // namespace ProcessProbe
