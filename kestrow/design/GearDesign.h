// The design aid: a stored gear with some of its dimensions moved, within
// bounds, so that the two cylinder ends cut off alike over the reverser,
// without losing full-gear cut-off, lead, port opening or (slot and die)
// die deflection.
//
// A gear is judged at a list of mean cut-offs in fore gear, back gear or
// both: the cut-off finder gives the lifting-arm angle of each, and there the
// front and back cut-offs, leads and port openings are read. The design
// minimises the worst |front - back| over those cut-offs (among equal worst
// values the smaller sum of squares), with NLopt's COBYLA, a bounded
// derivative-free method that takes the limits as constraints, from several
// fixed starts. Every proposal is checked against the
// hard limits in full before it is given; one that breaks a limit is never
// the answer, and when nothing beats the original the original stands.
//
// Qt-free and deterministic: the proposal is the same whatever the number of
// threads the starts are spread over.
#pragma once

#include "EngineRecords.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace kestrow::design {

// One dimension the design may move, by its record field name, and its bounds.
struct DesignVariable {
    std::string field; // "CrtoLt", "Radrod", ...
    double lower = 0, upper = 0;
};

enum class DesignGears { Fore, Back, Both };
const char* GearsName(DesignGears gears); // "fore", "back", "both"

// Fields a design may vary, in record order.
const std::vector<std::string>& DesignableFields();
// What a designer may move without touching the cylinders, the valve or the
// laps: the link trunnion and weighshaft positions, the radius rod and the
// lifting arm, and on a suspension-link gear the suspension link and the
// location of its suspension point.
std::vector<std::string> DefaultDesignFields(const shed::KestrowEngine& engine);

// The bounds of each field: within +-rangePct % of its value (a field of
// value 0 moves within +-rangePct/100 of its unit).
std::vector<DesignVariable> VariablesWithin(const shed::KestrowEngine& engine,
                                            const std::vector<std::string>& fields, double rangePct);

struct DesignRequest {
    std::vector<DesignVariable> vary;
    std::vector<double> cutoffs{15, 25, 40, 55, 70}; // mean cut-offs, % of stroke
    DesignGears gears = DesignGears::Both;
    int threads = 1;
    // Called now and then with the fraction of the work done (0 .. 1); from
    // any thread, one call at a time.
    std::function<void(double)> progress;
    const std::atomic<bool>* stop = nullptr; // set: end as soon as possible
};

// The gear at one listed cut-off.
struct CutoffPoint {
    double cutoffPct = 0;  // the mean cut-off asked for
    bool reverse = false;  // back gear
    double angleDeg = 0;   // the lifting-arm angle that gives it
    double front = 0, back = 0; // cut-offs, % of stroke
    double leadFront = 0, leadBack = 0;       // in
    double openingFront = 0, openingBack = 0; // maximum port openings, in
    double Difference() const { return front - back; }
};

// The full gear of one direction: the outermost position at which the gear
// still assembles and settles.
struct FullGear {
    bool reverse = false;
    double angleDeg = 0;
    double front = 0, back = 0; // cut-offs, % of stroke
};

// A gear judged at the request's cut-offs.
struct GearJudgement {
    bool usable = false;  // assembles and settles from mid gear to full gear, every cut-off reached
    std::string problem;  // why not, else empty
    std::vector<CutoffPoint> points;
    std::vector<FullGear> fullGears;
    double dieDeflection = 0; // the largest from mid gear to full gear, in (slot and die)
    double worst = 0;         // the largest |front - back| over the points
    double sumSquares = 0;    // of the differences
};

// The limit a proposal broke, in words; empty when it holds every one.
std::string BrokenLimit(const shed::KestrowEngine& original, const GearJudgement& before,
                        const GearJudgement& after);

// Judges `engine` at the request's cut-offs and gears, sweeping every whole
// degree from mid gear to full gear.
GearJudgement JudgeGear(const shed::KestrowEngine& engine, const DesignRequest& request);

struct DesignResult {
    shed::KestrowEngine original, proposal; // the proposal is the original when not improved
    GearJudgement before, after;
    bool improved = false;
    bool stopped = false; // ended by the stop flag: nothing is proposed
    std::string note;     // why the original stands, when it does
    int evaluations = 0;
    double seconds = 0;
};

// A gear that cannot be judged at the start (it does not assemble, a cut-off
// it cannot reach, a field out of range, a variable that is not designable).
class DesignRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Designs the gear. Throws DesignRefused when the original cannot be judged.
DesignResult DesignGear(const shed::KestrowEngine& original, const DesignRequest& request);

// Fields by name: the value of a designable field, and the engine with it set.
double FieldValue(const shed::KestrowEngine& engine, const std::string& field);
const char* FieldUnit(const std::string& field); // in, deg
void SetField(shed::KestrowEngine& engine, const std::string& field, double value);

} // namespace kestrow::design
