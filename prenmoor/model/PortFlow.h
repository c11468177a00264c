// Steam flow through the ports: the flow functions of the steam port during
// admission and of the exhaust port during exhaust, each choked (sonic) below
// its critical pressure ratio, and the constants of a revolution that scale
// them: the port-flow constant and the atmospheric ratio.
#pragma once

#include "ChestSteam.h"
#include "EngineInputs.h"
#include "UserInterface.h"

namespace prenmoor {

// The outcome of the latest evaluation of each flow function: non-zero when
// it was choked. The calculator keeps them from one evaluation to the next.
struct TSonicFlags {
    int Inlet = 0;
    int Exhaust = 0;
};

// The powers of r in the flow bracket of index k: 2/k and (k+1)/k, fixed
// for an engine.
struct TBracketPowers {
    explicit TBracketPowers(double k);
    double TwoOverK, KPlusOneOverK;
};

class TPortFlow {
public:
    // The flow functions of the expansion index n and compression index m;
    // the critical ratios (2 / (k + 1))^(k / (k - 1)) and the flow brackets
    // at them, which choked ports see, are made here.
    TPortFlow(double n, double m, plat::IUserInterface& ui);

    // F(P) of the steam port; P the cylinder pressure / chest pressure.
    double InletFlowFunction(double p, TSonicFlags& flags) const;
    // F(P) of the exhaust port against the back-pressure ratio.
    double ExhaustFlowFunction(double p, double backRatio, TSonicFlags& flags) const;

private:
    double InletBracket(double r) const;
    double ExhaustBracket(double r) const;

    plat::IUserInterface& ui_;
    double n_, m_;
    TBracketPowers inletPowers_, exhaustPowers_;
    double exhaustPressurePower_;            // (n - 1) / 2n
    double inletCritical_, exhaustCritical_; // critical pressure ratios
    double inletChoked_, exhaustChoked_;     // the brackets e at the critical ratios
};

// Constants of a revolution, the same for both ends.
struct TPortFlowConstants {
    double Kf = 0;       // port-flow constant
    double AtmRatio = 0; // reference pressure of the exhaust / chest pressure
};

// `speed` in mph for a locomotive, rpm for a stationary engine.
TPortFlowConstants PortFlowConstants(const TEngineInputs& engine, const TChestSteam& chest, double speed,
                                     plat::IUserInterface& ui);

} // namespace prenmoor
