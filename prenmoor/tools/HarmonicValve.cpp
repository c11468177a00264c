#include "HarmonicValve.h"

#include <bit>
#include <cmath>
#include <cstdio>

namespace prenmoor {

namespace {

// Piston position, fraction of stroke from the dead centre of the end away
// from the crank (front) or of the crank end (back).
double FrontX(double th, double l)
{
    const double s = std::sin(th);
    return (l + 0.5) - std::sqrt(l * l - s * s / 4) - 0.5 * std::cos(th);
}
double BackX(double th, double l)
{
    const double s = std::sin(th);
    return std::sqrt(l * l - s * s / 4) + (0.5 - l) - 0.5 * std::cos(th);
}

} // namespace

TValveTable HarmonicValveTravel(double lap, double lead, double exLap, double cutoff, double l)
{
    const double pi = std::acos(-1.0);
    // Crank angle of the cut-off of the first end.
    double lo = 0, hi = pi;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (FrontX(mid, l) < cutoff ? lo : hi) = mid;
    }
    const double thc = (lo + hi) / 2;
    const double rho = lap / (lap + lead);
    const double phi = std::atan((rho - std::cos(thc)) / std::sin(thc));
    const double a = (lap + lead) / std::cos(phi);

    TValveTable t{};
    for (int i = 0; i < 180; ++i)
        t[i] = a * std::cos(2 * i * pi / 180 - phi);
    t[180] = t[0];
    t[181] = 0;

    // Events of either end at the same crank angles from its own dead centre.
    const double adm = phi - std::acos(lap / a);
    const double cut = phi + std::acos(lap / a);
    const double rel = phi + std::acos(-exLap / a);
    const double comp = phi - std::acos(-exLap / a) + 2 * pi;
    const double angles[4] = {comp, adm, cut, rel};
    for (int k = 0; k < 4; ++k) {
        t[182 + k] = FrontX(angles[k], l) * 100;
        t[186 + k] = BackX(angles[k], l) * 100;
    }
    t[190] = 2.0;
    return t;
}

bool WriteValveFile(const std::string& path, const TValveTable& table)
{
    const auto bytes = shed::EncodeValveTable(table);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace prenmoor
