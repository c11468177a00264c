// Scans the lifting-arm angles of the sample engines (or of every engine of a
// record file) and prints, for each angle, whether the gear assembles at
// every crank step, the cut-offs and the leads: the figures used to design
// the sample engines.
//   kestrow_gear_range [wal_data.dat|-] [step_deg] [from_deg] [to_deg]
#include "RecordingUi.h"
#include "KestrowSampleEngines.h"
#include "ValveGear.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<shed::KestrowEngine> engines;
    if (argc > 1 && std::string(argv[1]) != "-") {
        std::FILE* f = std::fopen(argv[1], "rb");
        if (!f) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 1;
        }
        std::uint8_t buf[216];
        while (std::fread(buf, 1, 216, f) == 216) {
            shed::KestrowEngine e;
            e.Decode(buf);
            engines.push_back(e);
        }
        std::fclose(f);
    } else {
        for (const auto& s : kestrow::SampleEngines())
            engines.push_back(s.record);
    }
    const double step = argc > 2 ? std::stod(argv[2]) : 1.0;
    // results.txt and valve.bin of the trial sweeps go to a scratch folder.
    char scratch[] = "/tmp/kestrow_gear_range.XXXXXX";
    if (!::mkdtemp(scratch)) {
        std::fprintf(stderr, "cannot make a scratch folder\n");
        return 1;
    }
    const std::string dir = scratch;

    for (const auto& e : engines) {
        std::printf("== %s\n", shed::NameText(e.Name).c_str());
        std::printf(
            "  angle  ok  CoF     CoB     AdmF    AdmB    ExF     ExB     CpF     CpB     LeadF   LeadB   PopF    PopB "
            "  maxPasses\n");
        const double lo = argc > 3 ? std::stod(argv[3]) : -60, hi = argc > 4 ? std::stod(argv[4]) : 60;
        for (double a = lo; a <= hi + 1e-9; a += step) {
            plat::RecordingUi ui;
            auto g = std::make_unique<kestrow::TValveGear>(ui);
            g->SetFiles(dir, plat::FileReplacer::Default());
            bool fault = false;
            try {
                g->LoadEngine(e);
                g->RunSweep(a);
            } catch (...) {
                fault = true;
            }
            const bool ok = !fault && ui.shown.empty();
            int maxPasses = 0;
            for (int p : g->Diagnostics().valvePasses)
                maxPasses = std::max(maxPasses, p);
            const auto& pc = g->Events().percent;
            const auto& r = g->Results().revolution;
            if (fault) {
                std::printf("%7.2f  fault\n", a);
                continue;
            }
            std::printf(
                "%7.2f  %-3s %-7.2f %-7.2f %-7.2f %-7.2f %-7.2f %-7.2f %-7.2f %-7.2f %-7.3f %-7.3f %-7.3f %-7.3f %d\n",
                a, ok ? "yes" : "NO", pc[2], pc[6], pc[1], pc[5], pc[3], pc[7], pc[0], pc[4], r.leadFront, r.leadBack,
                r.portOpeningFront, r.portOpeningBack, maxPasses);
        }
    }
    std::remove(plat::FileLock::LockFileName(dir + "/" + kestrow::ResultsPairName).c_str());
    for (const char* name : {"results.txt", "valve.bin"})
        std::remove((dir + "/" + name).c_str());
    ::rmdir(scratch);
    return 0;
}
