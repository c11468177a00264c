// BINPSTM.BIN and the steam lookup: a table file of any length and contents
// loads, and lookups by pressure and by row number either give a row inside
// the table or are refused the way the calculator expects (a message, a
// floating-point fault, an abandoned run); nothing else may happen.
#include "FuzzFiles.h"
#include "StmData.h"

#include "Errors.h"

#include <cmath>
#include <cstring>

namespace {

struct CountingUi : plat::IUserInterface {
    int boxes = 0;
    plat::Answer MessageBox(const std::string&, const std::string&, plat::Buttons, const std::string&) override
    {
        ++boxes;
        return plat::Answer::Ok;
    }
    void ErrorBox(const std::string&, const std::string&) override { ++boxes; }
    void MathErrorBox(const std::string&, const std::string&) override { ++boxes; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using prenmoor::SteamState;
    using prenmoor::TStmData;
    const std::string path = fuzz::WriteScratch("BINPSTM.BIN", data, size);
    CountingUi ui;
    try {
        TStmData steam(ui, path);
        // Pressures of a run (MPa absolute), the edges of the table and a
        // value taken from the input's last bytes.
        double fromInput = 0.5;
        if (size >= 8)
            std::memcpy(&fromInput, data + size - 8, 8);
        const struct {
            int byPressure;
            double value;
        } lookups[] = {{1, 1.6}, {1, 0.101325}, {1, 0.0007},  {1, 0.0},   {1, -1.0},      {1, 22.0},     {1, 1e300},
                       {0, 0.0}, {0, 150.25},   {0, 373.999}, {0, 374.0}, {1, fromInput}, {0, fromInput}};
        for (const auto& l : lookups) {
            SteamState s;
            try {
                const int rc = steam.Lookup(s, l.byPressure, l.value);
                FUZZ_CHECK(rc == 0 || rc == 1);
                if (rc == 0)
                    FUZZ_CHECK(s.v[TStmData::ColRow] >= 0.0 && s.v[TStmData::ColRow] < TStmData::Rows - 1);
                else
                    for (double v : s.v)
                        FUZZ_CHECK(v == 0.0);
            } catch (const plat::Exception&) {
            }
        }
    } catch (const plat::EAbort&) {
    }
    return 0;
}
