// Writes raw audio to stdout for ever: the bytes of a pattern file, repeated.
// The file is read again before every 20 ms chunk, so replacing it switches
// the signal without starting a new playback stream (each new stream stalls
// a null sink's monitor for about two seconds). A missing file plays silence.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 2)
        return 2;
    // A short pipe keeps the playback close behind the pattern.
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 4096);
    constexpr std::size_t ChunkBytes = 320; // 20 ms of 8000 Hz mono s16
    std::vector<char> chunk(ChunkBytes);
    for (;;) {
        std::ifstream file(argv[1], std::ios::binary);
        std::vector<char> pattern((std::istreambuf_iterator<char>(file)), {});
        if (pattern.empty())
            pattern.assign(2, 0);
        for (std::size_t i = 0; i < ChunkBytes; ++i)
            chunk[i] = pattern[i % pattern.size()];
        for (std::size_t done = 0; done < ChunkBytes;) {
            const ssize_t n = write(STDOUT_FILENO, chunk.data() + done, ChunkBytes - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return 0; // the player went away
            done += static_cast<std::size_t>(n);
        }
    }
}
