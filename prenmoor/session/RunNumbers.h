// The numbers a performance run is asked for besides the engine: the speed,
// the cylinder cover temperature and the blast discharge coefficient, as the
// command lines and the performance map take them (the forms' own boxes keep
// the checks and messages of the forms). Their ranges are written here once.
#pragma once

#include "EngineRecords.h"

#include <string>

namespace prenmoor {

struct TRunNumber {
    bool (*InRange)(double);
    const char* Range;   // "the speeds above 0"
    const char* Meaning; // "mph for a locomotive, rpm for a stationary engine"
};

// Any speed, before the kind of engine is known: above 0.
extern const TRunNumber SpeedNumber;
// The speeds a run takes: from a floor below which the model's figures are
// not physical, in mph for a locomotive and in rpm for a stationary engine.
extern const TRunNumber LocoSpeedNumber;
extern const TRunNumber StationarySpeedNumber;
const TRunNumber& SpeedNumberFor(bool loco);
// Up to the top of the steam table (a run also keeps it at or below the
// engine's steam temperature, which heats the covers).
extern const TRunNumber CoverNumber;
extern const TRunNumber BlastCoefficientNumber;

// "<subject> is above the steam temperature of engine "X" (Suptemp = 250
// degC), whose steam heats the covers": a cover hotter than the steam.
std::string CoverAboveSteam(const std::string& subject, const shed::PrenmoorEngine& engine);

// What is wrong with `text` as `number`, the message naming it `subject`
// (an option such as "--speed", or a box), or nothing: a text that is not a
// number in the user's format, or a number outside the range.
std::string RunNumberProblem(const TRunNumber& number, const std::string& subject, const std::string& text);

} // namespace prenmoor
