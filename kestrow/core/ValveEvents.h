// What a solved revolution gives: the valve events of both cylinder ends in
// percent of stroke, the travel extremes, the leads and the largest port
// openings. Reads the centred valve travel and the piston positions of steps
// 0..180 (entry 180 repeats entry 0, so the table closes on itself).
#pragma once

#include "EngineRecords.h"
#include "GearTypes.h"

#include <array>

namespace kestrow {

struct ValveEvents {
    // Piston position (inches from mid-stroke) and percent of stroke of each
    // event, in ValveEvent order; an event that does not happen in the
    // revolution is not found.
    std::array<double, EventCount> pos{};
    std::array<double, EventCount> percent{};
    std::array<bool, EventCount> found{};
};

// Percent written for an event that does not happen: an admission and a
// cut-off that never happen are 0 (steam is admitted over no part of the
// stroke); a release and a compression that never happen are 100 (the end
// stays closed to exhaust to the end of the stroke).
double NotFoundEventPercent(int event);

// The first crossing of each event's level in the revolution (the event
// table: front compression, admission, cut-off, release, then the back);
// the piston position there by linear interpolation. `events.pos` of an
// event that is not found is left as it was.
void FindValveEvents(const double* travel, const double* pistonPos, const shed::KestrowEngine& engine,
                     ValveEvents& events);

// Percent of stroke: front events from the front dead centre, back events
// from the back dead centre.
void EventPercents(double stroke, ValveEvents& events);

struct TravelExtremes {
    double max = 0; // >= 0
    double min = 0; // <= 0
};
TravelExtremes FindTravelExtremes(const double* travel);

// Everything the results form shows of a revolution.
struct RevolutionFigures {
    ValveEvents events;
    TravelExtremes travel;
    double leadBack = 0, leadFront = 0;
    double portOpeningBack = 0, portOpeningFront = 0; // capped at the port width
};

// The events (positions start at 0), their percentages, the extremes, the
// leads at steps 0 and 90 and the port openings.
RevolutionFigures AnalyseRevolution(const double* travel, const double* pistonPos, const shed::KestrowEngine& engine);

} // namespace kestrow
