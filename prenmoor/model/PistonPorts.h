// Piston and ports of one cylinder end: the piston position from the exact
// crank-and-connecting-rod geometry, and the openings of the steam and
// exhaust ports from the valve travel table (value i at 2i degrees of crank
// angle from this end's dead centre, metres).
#pragma once

#include "EngineInputs.h"
#include "UserInterface.h"

#include <array>

namespace prenmoor {

enum TEnd { FrontEnd = 0, BackEnd = 1 };

// 181 travels every 2 degrees and a zero after them.
using TTravelTable = std::array<double, 182>;

// The back port sees the valve travel negated and half a revolution later.
TTravelTable MakeBackTravel(const TTravelTable& front);

class TPistonAndPorts {
public:
    // `travel`: the table of this end (front or back); kept by reference.
    TPistonAndPorts(TEnd end, const TEngineInputs& engine, const TTravelTable& travel, plat::IUserInterface& ui);

    // X (fraction of stroke from this end's dead centre) and dX/dtheta.
    void PistonPosition(double theta, double& x, double& dx) const;
    // Steam-port opening As and exhaust-port opening Ae in units of the steam
    // lap, each at most port width / steam lap; a port is open when positive.
    void PortOpenings(double theta, double& as, double& ae) const;

    // Where domain errors are shown.
    void SetUi(plat::IUserInterface& ui) { ui_ = &ui; }

private:
    TEnd end_;
    const TEngineInputs& engine_;
    const TTravelTable& travel_;
    plat::IUserInterface* ui_;
};

} // namespace prenmoor
