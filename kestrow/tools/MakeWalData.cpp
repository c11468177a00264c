// Writes the sample engines to a Kestrow record file:
//   kestrow_make_samples [FILE]   (default: wal_data.dat)
#include "KestrowSampleEngines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "wal_data.dat";
    // Built before fopen, whose "wb" mode empties an existing file, so an exception here leaves
    // that file as it was.
    const auto bytes = kestrow::SampleEngineFile();
    std::FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::fprintf(stderr, "kestrow_make_samples: cannot write %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the test so that it runs even after a short write; buffered bytes may
    // also fail only when it flushes them.
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "kestrow_make_samples: cannot write %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    std::printf("%s: %zu engines\n", path, bytes.size() / 216);
    return 0;
}
