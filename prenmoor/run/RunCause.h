// The cause of a fault of a performance run in plain words: the run (engine,
// speed, cover temperature), what went wrong (which quantity, at which crank
// angle of which end), and what to do: the boxes of the engine-definition
// form to check, named by their labels, or a hint where one is known (boxes
// that hold 0, a valve travel that does not fit the engine's laps). The
// calculator only notes where it is; the text is made when a fault is to be
// explained.
#pragma once

#include "EngineFields.h"
#include "EngineInputs.h"
#include "PistonPorts.h"
#include "ValveTravel.h"

#include <string>
#include <vector>

namespace prenmoor {

// What the run is working out.
enum class RunStage : int {
    None,
    ValveTravel,   // the valve travel table in metres
    EngineInputs,  // the engine in the calculator's units
    ChestSteam,    // enthalpy and volume of the chest steam
    PortFlow,      // the port-flow constant
    Condensation,  // the condensation constant
    FlowFunctions, // the flow functions of the two indices
    Revolution,    // a cylinder end's revolution (TEndPlace says where)
    Efficiency,    // admission ratio and indicated efficiency
    BlastPipe,     // the blast-pipe pressure
    Figures,       // steam consumption, horsepower, tractive effort, MEP
};

// Where in a cylinder end's revolution: the crank degree being integrated
// (1 ... 360) and what of it.
struct TEndPlace {
    enum Part : int { Condensation, Pressure, PistonPosition };
    int Degree = 0;
    Part What = Condensation;
};

// The values of the engine-definition form that are no field of the record.
enum class FormValue : int {
    Cb,     // the blast discharge coefficient
    Tcover, // the cylinder cover temperature
    Speed,
    Name, // the engine's name
};

// A box of the engine-definition form a cause may name: a field of the
// record (by the record's table) or one of the form's own values.
struct RunField {
    constexpr RunField(shed::PrenmoorField f) : record(true), index(static_cast<int>(f)) {}
    constexpr RunField(FormValue v) : record(false), index(static_cast<int>(v)) {}
    bool operator==(const RunField&) const = default;

    bool record;
    int index; // a shed::PrenmoorField or a FormValue
};

// The label of a box on the engine-definition form ("Steam lap  (in)").
const char* RunFieldLabel(RunField f);
// The same as a sentence shows it: without leading blanks, runs of blanks as
// one ("Steam lap (in)").
std::string RunFieldText(RunField f);

// Everything the text is made from.
struct TRunFault {
    const TEngineInputs& Engine;
    double Speed = 0;  // mph or rpm
    double Tcover = 0; // deg C
    double Cb = 0;
    const TValveTravel* Valve = nullptr; // null: not yet read
    bool ValveFromFile = true;           // valve.bin, else a table made in memory
    RunStage Stage = RunStage::None;
    TEnd End = FrontEnd;
    TEndPlace Place{};
};

// True when the valve travel never opens one of the ports of an end with
// this engine's laps (a travel written for another engine, or laps that do
// not fit it).
bool TravelMissesPorts(const TValveTravel& valve, const TEngineInputs& engine);

// The cause, e.g. "Run of Pacific 20x28 at 40 mph, cover temperature 150
// deg C: the cylinder pressure could not be integrated at crank angle 37
// degrees of the back end: the valve travel in valve.bin does not fit this
// engine's laps: press Reset valvegear."
std::string RunCauseText(const TRunFault& fault);

} // namespace prenmoor
