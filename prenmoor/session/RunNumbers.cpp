#include "RunNumbers.h"

#include "CommandLine.h"
#include "NumFmt.h"

namespace prenmoor {

const TRunNumber SpeedNumber{[](double x) { return x > 0; }, "the speeds above 0",
                             "mph for a locomotive, rpm for a stationary engine"};
const TRunNumber CoverNumber{[](double x) { return x > -273.15; }, "the temperatures above -273.15",
                             "the cover temperature in deg C"};
const TRunNumber BlastCoefficientNumber{[](double x) { return x > 0 && x <= 1; }, "0 .. 1, 0 excluded",
                                        "the blast discharge coefficient"};

std::string RunNumberProblem(const TRunNumber& number, const std::string& subject, const std::string& text)
{
    double value = 0;
    if (std::string problem; !plat::cli::NumberOption(subject, text, value, problem))
        return problem;
    if (!number.InRange(value))
        return plat::cli::OutOfRange(subject, text, number.Range, number.Meaning);
    return {};
}

} // namespace prenmoor
