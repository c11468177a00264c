#include "PlotScale.h"

#include <cmath>

namespace plat {

double RoundUp(double value)
{
    if (!(value > 0) || !std::isfinite(value))
        return 0;
    double decade = std::pow(10.0, std::floor(std::log10(value)));
    // log10 of a power of ten may come out a hair low or high.
    if (decade > value)
        decade /= 10;
    for (;;) {
        for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0})
            if (m * decade >= value * (1 - 1e-12))
                return m * decade;
        decade *= 10;
    }
}

double AxisTop(double designed, double largest)
{
    if (!std::isfinite(largest) || largest <= designed)
        return designed;
    return RoundUp(largest);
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
