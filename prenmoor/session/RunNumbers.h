// The numbers a performance run is asked for besides the engine: the speed,
// the cylinder cover temperature and the blast discharge coefficient, as the
// command lines and the performance map take them (the forms' own boxes keep
// the checks and messages of the forms). Their ranges are written here once.
#pragma once

#include <string>

namespace prenmoor {

struct TRunNumber {
    bool (*InRange)(double);
    const char* Range;   // "the speeds above 0"
    const char* Meaning; // "mph for a locomotive, rpm for a stationary engine"
};

extern const TRunNumber SpeedNumber;
extern const TRunNumber CoverNumber;
extern const TRunNumber BlastCoefficientNumber;

// What is wrong with `text` as `number`, the message naming it `subject`
// (an option such as "--speed", or a box), or nothing: a text that is not a
// number in the user's format, or a number outside the range.
std::string RunNumberProblem(const TRunNumber& number, const std::string& subject, const std::string& text);

} // namespace prenmoor
