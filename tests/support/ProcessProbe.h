#pragma once

#include "capture/EAuException.h"
#include "capture/TAuInput.h"

#include <dirent.h>
#include <pthread.h>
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

// True when the input is closed: only then does a read fail at once.
inline bool InputClosed(TAuInput& input) {
    std::uint8_t* buffer = nullptr;
    std::uint32_t bytes = 1;
    try {
        input.ReadChunk(buffer, bytes);
    } catch (const EAuException&) {
        return true;
    }
    return false;
}

// While it lives, the system refuses every new thread, as an exhausted one
// would: the default stack is larger than the address space.
class RefuseNewThreads {
public:
    RefuseNewThreads() {
        pthread_getattr_default_np(&m_saved);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, std::size_t{1} << 46);
        pthread_setattr_default_np(&huge);
        pthread_attr_destroy(&huge);
    }
    ~RefuseNewThreads() {
        Restore();
        pthread_attr_destroy(&m_saved);
    }
    RefuseNewThreads(const RefuseNewThreads&) = delete;
    RefuseNewThreads& operator=(const RefuseNewThreads&) = delete;

    void Restore() { pthread_setattr_default_np(&m_saved); }

private:
    pthread_attr_t m_saved;
};

// Prints a figure of the run as "figure name = value"; ctest -V shows it.
inline void Report(const char* name, long value) {
    std::printf("figure %s = %ld\n", name, value);
}

} // namespace ProcessProbe
