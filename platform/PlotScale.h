// Scales of plot axes: round numbers for the end of an axis that has to grow
// to show its data, and round steps for numbered ticks.
#pragma once

#include <vector>

namespace plat {

// The least number at or above `value` (> 0) of the form 1, 2, 2.5 or 5
// times a power of ten; 0 or less gives 0.
double RoundUp(double value);

// The top of an axis from zero that is designed to end at `designed`:
// `designed` while `largest` (the greatest value to show) fits under it,
// else the least number of the form 1, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times a
// power of ten at or above `largest`. A value that is not a finite number is
// left out (the axis stays as designed).
double AxisTop(double designed, double largest);

// A round step (1, 2, 2.5 or 5 times a power of ten) that cuts `span` (> 0)
// into at most `most` intervals (at least 1).
double TickStep(double span, int most);

// The multiples of `step` from `lo` to `hi` (both included, give or take a
// rounding error of a thousandth of a step), in increasing order.
std::vector<double> Ticks(double lo, double hi, double step);

} // namespace plat
