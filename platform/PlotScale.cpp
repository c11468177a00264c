#include "PlotScale.h"

#include <cmath>
#include <cstddef>

namespace plat {

namespace {

// The least of `steps` (increasing, from 1 to 10) times a power of ten at or
// above `value`.
template <std::size_t N>
double UpTo(double value, const double (&steps)[N])
{
    if (!(value > 0) || !std::isfinite(value))
        return 0;
    double decade = std::pow(10.0, std::floor(std::log10(value)));
    // log10 of a power of ten may come out a hair low or high.
    if (decade > value)
        decade /= 10;
    for (;;) {
        for (const double m : steps)
            if (m * decade >= value * (1 - 1e-12))
                return m * decade;
        decade *= 10;
    }
}

} // namespace

double RoundUp(double value)
{
    static constexpr double steps[] = {1.0, 2.0, 2.5, 5.0, 10.0};
    return UpTo(value, steps);
}

double AxisTop(double designed, double largest)
{
    if (!std::isfinite(largest) || largest <= designed)
        return designed;
    // Finer than the tick steps, so that the data fill most of the height.
    static constexpr double ends[] = {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0};
    return UpTo(largest, ends);
}

double TickStep(double span, int most)
{
    if (most < 1)
        most = 1;
    return RoundUp(span / most);
}

std::vector<double> Ticks(double lo, double hi, double step)
{
    std::vector<double> ticks;
    if (!(step > 0) || !(hi >= lo))
        return ticks;
    const double tolerance = step / 1000;
    for (long k = static_cast<long>(std::ceil((lo - tolerance) / step));; ++k) {
        const double v = static_cast<double>(k) * step;
        if (v > hi + tolerance)
            break;
        ticks.push_back(std::abs(v) < tolerance ? 0.0 : v);
    }
    return ticks;
}

} // namespace plat
