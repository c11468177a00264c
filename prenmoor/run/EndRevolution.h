// One revolution of one cylinder end: 360 crank steps of one degree, the
// condensation terms made at the start of each step, the state integrated
// over it, and a history record at its end.
#pragma once

#include "Condensation.h"
#include "CylinderEnd.h"
#include "EngineInputs.h"
#include "PistonPorts.h"
#include "PortFlow.h"
#include "RunCause.h"

#include <array>
#include <cstdint>

namespace prenmoor {

// Record 0 is the start of the revolution, record k the end of crank step k.
struct THistoryRecord {
    double X = 0;     // piston position, fraction of stroke from this end's dead centre
    double P = 0;     // pressure ratio, cylinder / chest
    double Steam = 0; // steam admitted so far in the revolution (relative)
    double Film = 0;  // water film thickness, m
    double Cond = 0;  // condensation term of the step
    double DelT = 0;  // wall temperature difference of the step, K
};
using THistory = std::array<THistoryRecord, 361>;

// What stays the same through the revolutions of a run.
struct TRevolution {
    const TEngineInputs& Engine;
    const TPortFlow& Flow;
    const TCondensationConstants& Condensation;
    double Kf;               // port-flow constant
    const double& BackRatio; // exhaust back pressure / chest pressure
    double Tcover;           // deg C
};

struct TEndResult {
    double P = 0;            // final pressure ratio
    double Film = 0;         // final film thickness, m
    double Work = 0;         // MEP / chest pressure
    double Steam = 0;        // admitted steam
    bool InletSonic = false; // the inlet flag was set after some crank step
    bool ExhaustSonic = false;
    int GaveUpDegrees = 0; // steps the integrator could not finish
    int Rejections = 0;    // trial steps rejected as faulting
    std::uint64_t Evaluations = 0;
};

// Simulates `end` from the starting pressure ratio and film, filling `history`.
// `flags` are the calculator's sonic flags, carried from one end to the next.
// `place`, when given, is kept at the degree being worked out (for the cause
// of a fault).
TEndResult SimulateEnd(TEnd end, double pStart, double filmStart, const TTravelTable& travel, const TRevolution& rev,
                       TSonicFlags& flags, THistory& history, plat::IUserInterface& ui, TEndPlace* place = nullptr);

} // namespace prenmoor
