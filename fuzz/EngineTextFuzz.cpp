// Engines as JSON text (kestrow/prenmoor --import) for both record types:
// any text is either refused with a reason or gives engines whose every
// field fits its range, and those engines written as text read back to the
// same records byte for byte.
#include "EngineFields.h"
#include "EngineText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#define FUZZ_CHECK(c)                                                                  \
    do {                                                                               \
        if (!(c)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #c); \
            std::abort();                                                              \
        }                                                                              \
    } while (0)

namespace {

template <class Rec>
void ReadText(const std::string& text)
{
    std::vector<Rec> engines;
    std::vector<std::string> problems;
    const bool ok = shed::EnginesFromText(text, engines, problems);
    FUZZ_CHECK(ok == problems.empty());
    if (!ok) {
        FUZZ_CHECK(engines.empty());
        return;
    }
    for (const Rec& e : engines)
        FUZZ_CHECK(shed::RangeProblem(e).empty());
    std::string again, problem;
    FUZZ_CHECK(shed::EnginesToText(engines, again, problem));
    std::vector<Rec> back;
    FUZZ_CHECK(shed::EnginesFromText(again, back, problems));
    FUZZ_CHECK(back.size() == engines.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        std::uint8_t a[Rec::RecordSize], b[Rec::RecordSize];
        engines[i].Encode(a);
        back[i].Encode(b);
        FUZZ_CHECK(std::memcmp(a, b, sizeof a) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadText<shed::KestrowEngine>(text);
    ReadText<shed::PrenmoorEngine>(text);
    return 0;
}
