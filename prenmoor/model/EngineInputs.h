// The engine as the calculator uses it: the record's fields in the
// calculator's units, each named with its unit where it has one.
#pragma once

#include "EngineRecords.h"
#include "UserInterface.h"

#include <string>

namespace prenmoor {

struct TEngineInputs {
    std::string Name;
    bool Loco = false; // locomotive (speeds in mph) or stationary engine (rpm)
    int Cylinders = 0;
    double SteamLapM = 0, LeadM = 0, ExhaustLapM = 0, PortWidthM = 0, PortPerimeterM = 0;
    double Cd = 0;             // discharge coefficient of the steam ports
    double ClearanceRatio = 0; // clearance volume / swept volume
    double N = 0;              // expansion index
    double M = 0;              // compression index
    double ConrodRatio = 0;    // connecting rod / stroke
    double ChestMPa = 0;       // steam-chest pressure, absolute
    double SteamTempC = 0;     // chest steam temperature
    double BoreM = 0, StrokeM = 0;
    double BlastOrificeM = 0; // effective: sqrt(Cb) x the orifice diameter; 0 for a stationary engine
    double WheelM = 0;
    double ExhaustMPa = 0; // exhaust pressure of a stationary engine, absolute
};

// The record converted field by field; `cb` is the blast discharge
// coefficient (read for a locomotive only: a stationary engine exhausts
// through an unrestricted orifice).
TEngineInputs EngineInputs(const shed::PrenmoorEngine& record, double cb, plat::IUserInterface& ui);

} // namespace prenmoor
