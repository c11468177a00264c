// The valve travel of a run: valve.bin (or a table in memory) in the
// calculator's units, the back end's travel, and the valve events paired
// with the two ends that are simulated.
#pragma once

#include "PistonPorts.h"
#include "UserInterface.h"
#include "ValveTravelFile.h"

#include <string>

namespace prenmoor {

// Valve events of one cylinder end as fractions of the stroke.
struct TEventMarks {
    double Admission = 0;
    double CutOff = 0;
    double Exhaust = 0;
    double Compression = 0;

    bool operator==(const TEventMarks&) const = default;
};

// Which end the first valve-travel value's dead centre belongs to: that end
// is simulated as the front end. Inside admission: the front end of the
// cylinder; outside admission: the back end, whose valve events are then the
// ones paired with it.
enum class TAdmission { Inside, Outside };

struct TValveTravel {
    TTravelTable Front{};  // m, value i at 2i degrees from the front end's dead centre
    TTravelTable Back{};   // the back end's, made from the front one
    double Events[8] = {}; // fractions of stroke in file order: compression, admission, cut-off, release; front, back
    TEventMarks Marks[2];  // the events of the simulated front and back ends
};

// What to do when there is no valve.bin, after the message that says so.
inline constexpr const char* MissingValveFileRemedy =
    "Kestrow writes it: start Kestrow (\"Reset valvegear\" on the performance display does), pick the engine, "
    "press \"GET    RESULTS\" and then \"Go\" at the lifting-arm angle to run.";

// Reads valve.bin at `path`. A file that cannot be opened or read shows
// "Can't open valve data file" followed by the file and the system's
// reason (and, when there is none, MissingValveFileRemedy), one shorter than its 1560 bytes a message naming it as
// incomplete (caption "Warning !"); either abandons the run (plat::EAbort).
shed::ValveTable ReadValveTravelFile(const std::string& path, plat::IUserInterface& ui);

// The warning (caption "Warning !") when the note at `notePath` says that the
// valve.bin of `table` came from a sweep Kestrow called not reliable
// (shed::ReadValveNote); its text, or empty when there is no such note. The
// run goes on.
std::string WarnOfValveNote(const std::string& notePath, const shed::ValveTable& table, plat::IUserInterface& ui);

// Refuses a table that no valve gear of a cylinder of `strokeInches` makes
// (shed::ValveTableProblem): a box (caption "Warning !") names the slot of
// `source` ("valve.bin", or the table a map made in memory), its value and
// its range, then plat::EAbort.
void CheckValveTable(const shed::ValveTable& table, double strokeInches, const std::string& source,
                     plat::IUserInterface& ui);

// The table in metres and fractions, the back travel and the event pairs.
TValveTravel ValveTravel(const shed::ValveTable& table, TAdmission admission);

} // namespace prenmoor
