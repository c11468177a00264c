// The gear studies run for the command line once it has read its options:
// the schedule and the cut-off finder on a stored engine, printed for
// reading or as JSON and CSV.
//
// Both work in a folder holding wal_data.dat (empty: the working folder).
// Exit status: 0 done; 1 the engine cannot be read or a file cannot be
// written; 2 an input that cannot be used (a range or step that makes no
// sense, a cut-off the gear cannot reach).
#pragma once

#include "GearStudy.h"
#include "ScheduleTable.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kestrow::study {

struct ScheduleOptions {
    std::string dir;    // folder of wal_data.dat; empty: the working folder
    std::string engine; // stored engine name
    // The range; when neither end is given, the default range (DefaultRange).
    std::optional<double> from, to;
    double step = 1;
    std::string csv;   // CSV file to write; empty: none
    bool json = false; // print the rows as one JSON array
};

struct CutoffOptions {
    std::string dir;
    std::string engine;
    double percent = 0;
    CutoffEnd end = CutoffEnd::Mean;
    bool reverse = false;
    bool write = false; // write results.txt and valve.bin as "Go" at the angle found
    bool json = false;  // print one JSON object
};

int RunSchedule(const ScheduleOptions& options, std::ostream& out, std::ostream& err);
int RunCutoff(const CutoffOptions& options, std::ostream& out, std::ostream& err);

// The cut-off finder's answer as one JSON object: angle_deg, the requested
// cutoff_pct, end, gear ("fore"/"back"), the cut-off reached and the event
// fields of a schedule row.
nlohmann::ordered_json CutoffJson(const CutoffFound& found);

// "Go" at `angleDeg` for the sweeper's engine in `dir`: results.txt and
// valve.bin written exactly as the results form writes them. False with the
// reason on `err` when the sweep was abandoned.
bool WriteGoFiles(const GearSweeper& sweeper, double angleDeg, const std::string& dir, std::ostream& err);

} // namespace kestrow::study
