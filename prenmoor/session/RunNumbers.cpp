#include "RunNumbers.h"

#include "JsonText.h"
#include "NumFmt.h"

namespace prenmoor {

// The wall condensation of the cylinder model grows as the crank slows (its
// terms go with the time a degree of crank takes), and below a crawl it takes
// more steam from a revolution than the ports admit. On the sample valve gear
// (lifting arm from -20 to 43 degrees, covers from 0 deg C to the steam
// temperature) the sample locomotive gives negative horsepower at 1 mph and
// below and physical figures from 1.1 mph up, the sample mill engine
// negative figures up to 11 rpm and physical ones from 12 rpm up. The floors
// lie above those with a margin.
const TRunNumber SpeedNumber{[](double x) { return x > 0; }, "the speeds above 0",
                             "mph for a locomotive, rpm for a stationary engine"};
const TRunNumber LocoSpeedNumber{[](double x) { return x >= 2; }, "the speeds from 2 mph up",
                                 "a locomotive's speed in mph; below it the model's wall condensation outweighs "
                                 "the steam admitted"};
const TRunNumber StationarySpeedNumber{[](double x) { return x >= 15; }, "the speeds from 15 rpm up",
                                       "a stationary engine's speed in rpm; below it the model's wall condensation "
                                       "outweighs the steam admitted"};
// The covers are heated by the steam; 374 deg C is the top of the steam table.
const TRunNumber CoverNumber{[](double x) { return x > -273.15 && x <= 374; }, "-273.15 .. 374, -273.15 excluded",
                             "the cover temperature in deg C"};
const TRunNumber BlastCoefficientNumber{[](double x) { return x > 0 && x <= 1; }, "0 .. 1, 0 excluded",
                                        "the blast discharge coefficient"};

const TRunNumber& SpeedNumberFor(bool loco) { return loco ? LocoSpeedNumber : StationarySpeedNumber; }

std::string CoverAboveSteam(const std::string& subject, const shed::PrenmoorEngine& engine)
{
    return subject + " is above the steam temperature of engine \"" + plat::PrintableText(shed::NameText(engine.Name)) +
           "\" (Suptemp = " + plat::FormatGeneral(engine.Suptemp, 15) + " degC), whose steam heats the covers";
}

std::string RunNumberProblem(const TRunNumber& number, const std::string& subject, const std::string& text)
{
    double value = 0;
    if (std::string problem; !plat::FiniteNumber(subject, text, value, problem))
        return problem;
    if (!number.InRange(value))
        return plat::OutOfRange(subject, text, number.Range, number.Meaning);
    return {};
}

} // namespace prenmoor
