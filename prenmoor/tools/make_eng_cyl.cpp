// Writes the sample engines of Prenmoor: make_eng_cyl <path to eng_cyl.dat>.
// The locomotive has the valve dimensions of the sample valve gear of
// Kestrow, so the two programs run on each other's files.
#include "PrenmoorSamples.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: prenmoor_samples <eng_cyl.dat to write>\n");
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    for (const shed::PrenmoorEngine& e : prenmoor::SampleEngines()) {
        const std::size_t at = bytes.size();
        bytes.resize(at + shed::PrenmoorEngine::RecordSize);
        e.Encode(bytes.data() + at);
    }
    std::FILE* f = std::fopen(argv[1], "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "prenmoor_samples: cannot write %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    return 0;
}
