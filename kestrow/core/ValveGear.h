// The valve gear that the results form owns: the engine, the mid-gear
// construction, the solution of every joint at each crank step, the sweep of
// one revolution with its valve events, results.txt and valve.bin.
//
// Everything is computed as the construction is described: pi is 3.14159265,
// the tables have 181 rows that start zeroed and keep a cell's old value when
// a construction finds no point, step 0 is solved twice in a sweep.
// Floating-point faults abandon the running operation with plat::EMathError,
// which carries its cause (the construction that failed, where, and the
// dimensions to check; see GearCause.h), and the math-error boxes before it
// carry the same cause as their details; messages go through
// plat::IUserInterface.
#pragma once

#include "AtomicFile.h"
#include "EngineRecords.h"
#include "FaultCause.h"
#include "GearCause.h"
#include "FileLock.h"
#include "GearTypes.h"
#include "UserInterface.h"
#include "ValveEvents.h"
#include "ValveTravelFile.h"

#include <array>
#include <string>
#include <vector>

namespace kestrow {

// Mid-gear values made by LoadEngine.
struct MidGear {
    double rodAngle = 0;    // alpha: radius rod in mid gear, radians
    double armAngle = 0;    // mu: lifting arm, radians, positive below the weighshaft
    double armAngleDeg = 0; // mu in degrees
    double eccRodLength = 0;
    double returnCrankAngle = 0; // rho, radians
    double returnCrankLength = 0;
    int suspensionSide = 0;          // 1: the arm points back toward the link
    double armEndX = 0, armEndY = 0; // lifting-arm end in mid gear
};

// Positions of the gear points at each step (row = step 0..180).
struct JointTable {
    double x[TableRows][PointCount] = {};
    double y[TableRows][PointCount] = {};
};

// The figures of a sweep, unrounded: the one record from which the results
// form's labels, results.txt, --json and the schedule are all formatted.
struct SweepFigures {
    double armAngle = 0;             // lifting-arm angle of the sweep, radians, relative to mid gear, positive down
    int direction = 0;               // sense of rotation of the crank, +1 or -1
    double midGearArmAngle = 0;      // radians, positive: arm below the weighshaft
    double eccRodLength = 0;         // inches, of the mid gear
    double returnCrankLength = 0;    // inches
    double returnCrankAngle = 0;     // radians
    double dieDeflection = 0;        // trunnion height minus die height at step 0, inches
    double linkAngle = 0;            // of the last step solved, radians, clockwise positive
    double linkMin = 0, linkMax = 0; // radians, clockwise positive
    double travelCentre = 0;         // mean valve-pin x at steps 0 and 90
    RevolutionFigures revolution;    // events, extremes, leads, port openings
};

// What went wrong in the last sweep without stopping it.
struct SweepDiagnostics {
    int firstUnassembledStep = -1; // first step where a construction found no point
    Construction firstUnassembledConstruction = Construction::None;
    int firstUnsettledStep = -1;                       // first step whose valve did not settle
    std::array<int, StepsPerRevolution> valvePasses{}; // passes of the valve iteration
};

// World heights (0..1) of the oval diagram's lines: steam lap above and
// below the zero line, port edges above and below.
struct OvalLevels {
    double lapHigh = 0, lapLow = 0, portHigh = 0, portLow = 0;
};

// Oval diagram of the last sweep, in world coordinates 0..1.
struct OvalDiagram {
    double stroke = 0, scale = 0; // the stroke and 6 steam laps
    OvalLevels levels;
    struct Point {
        double x = 0; // piston position / stroke + 0.5
        double y = 0; // valve travel / (6 steam laps) + 0.5
    };
    std::array<Point, StepsPerRevolution> curve{};
};

// What one sweep gives, as a value (for studies of many sweeps).
struct SweepOutcome {
    SweepFigures figures;              // the arm, events, extremes, leads, port openings, die deflection, link swing
    shed::ValveTable valveTable{};     // what valve.bin holds after the sweep
    std::vector<std::string> warnings; // a construction with no point, a valve that did not settle
};

class TValveGear;

// The lock that keeps two programs from writing results.txt and valve.bin of
// one folder at once is FileLock's for this name in the folder: the empty
// file "kestrow-results.lock".
inline constexpr const char* ResultsPairName = shed::GearResultsLockName;

// Told at the moments of a "Go" at which the results form shows something,
// so that what is shown before a fault stays shown.
class ISweepObserver {
public:
    virtual ~ISweepObserver() = default;
    virtual void MidGearBuilt(const TValveGear&) {}    // by LoadEngine, before its warning
    virtual void FirstStepSolved(const TValveGear&) {} // die deflection, eccentric rod
    virtual void OvalReady(const TValveGear&) {}       // the oval diagram is to be drawn
    virtual void EventsReady(const TValveGear&) {}     // events, leads, port openings
};

// The warning texts.
std::string UnassembledWarning(int step, Construction c);
// The words of a construction that found no point ("the radius rod does not
// meet the link slot").
std::string ConstructionWords(Construction c);
std::string UnsettledWarning(int step);

// A warning of a sweep with its details (what to check).
struct SweepWarning {
    std::string text;
    std::string detail;
};

class TValveGear {
public:
    explicit TValveGear(plat::IUserInterface& ui, ISweepObserver* observer = nullptr);
    TValveGear(const TValveGear&) = delete;
    TValveGear& operator=(const TValveGear&) = delete;

    // Folder of results.txt and valve.bin (empty: the working folder) and
    // how they are replaced (the safe replacement unless a test says else).
    void SetFiles(const std::string& workDir, plat::FileReplacer& replacer);

    // Takes the engine and builds the mid-gear geometry; returns mu.
    double LoadEngine(const shed::KestrowEngine& record);

    // One "Go" at a lifting-arm angle in degrees (relative to mid gear,
    // positive downward): the revolution, the events, then results.txt and
    // valve.bin, both made whole before either is put in place, one right
    // after the other, under the working folder's lock. A floating-point
    // fault abandons it where it happens, before anything is written; a file
    // that cannot be written shows its message box (the message, then the
    // file and the system's reason) and raises plat::EAbort, both old files
    // being as they were.
    // Warnings (a construction with no point, a valve position that does not
    // settle) are shown at its end, or before its fault.
    void RunSweep(double angleDegrees);

    // The same sweep without writing results.txt or valve.bin: the figures,
    // the valve table and the warnings (also shown) as a value. Faults raise
    // as in RunSweep. Objects share nothing, so sweeps of separate objects
    // may run side by side.
    SweepOutcome Sweep(double angleDegrees);

    // Solves every point of `step` at the lifting-arm angle set last (by
    // RunSweep or SetArmAngle): row `step` of the joint table, entry `step`
    // of the piston position and valve travel tables.
    void SolveStep(int step, int direction);
    // The lifting-arm angle relative to mid gear, radians (for SolveStep).
    void SetArmAngle(double radians) { armAngle_ = radians; }

    // ---- what forms and files read -----------------------------------------
    const shed::KestrowEngine& Engine() const { return engine_; }
    const MidGear& Mid() const { return mid_; }
    double ArmAngle() const { return armAngle_; }
    int Direction() const { return direction_; }
    // The step being solved (180 after a whole revolution, the step of a
    // fault after one).
    int Step() const { return step_; }
    const JointTable& Joints() const { return joints_; }
    const std::array<double, TableRows>& PistonPositions() const { return pistonPos_; }
    // The valve travel table: valve.bin's 195 values.
    const shed::ValveTable& Travel() const { return travel_; }
    const SweepFigures& Results() const { return results_; }
    const ValveEvents& Events() const { return results_.revolution.events; }
    const SweepDiagnostics& Diagnostics() const { return diagnostics_; }
    const OvalDiagram& Oval() const { return oval_; }

    // The warnings of the last sweep, as their message boxes show them.
    std::vector<std::string> Warnings() const;
    // The same with their details.
    std::vector<SweepWarning> WarningsWithDetails() const;

    // The cause of a fault met now (what is being worked out, where, what to check).
    std::string FaultCause() const;

private:
    class CauseSource : public plat::ICauseSource {
    public:
        explicit CauseSource(const TValveGear& gear) : gear_(gear) {}
        std::string Cause() const override { return gear_.FaultCause(); }

    private:
        const TValveGear& gear_;
    };

    void Run(double angleDegrees, bool writeFiles);
    void BuildMidGear();
    void SolveLink(int step, int direction);
    void SolveValve(int step);
    void PlaceCombinationLever(int step, double x);
    double RadiusRodError(int step);
    void Unassembled(int step, Construction c);
    void ShowResults();

    CauseSource causeSource_;
    plat::CauseUi ui_; // the user interface, with the cause of a domain error as its details
    ISweepObserver* observer_;
    std::string workDir_;
    plat::FileReplacer* replacer_;

    shed::KestrowEngine engine_{};
    MidGear mid_;
    double armAngle_ = 0;
    int direction_ = 0;
    int step_ = 0;
    JointTable joints_;
    std::array<double, TableRows> pistonPos_{};
    shed::ValveTable travel_{};
    SweepFigures results_;
    SweepDiagnostics diagnostics_;
    OvalDiagram oval_;
    // The first construction that found no point in the valve iteration's
    // current pass (only the last pass counts).
    Construction passMissing_ = Construction::None;
    bool inValvePass_ = false;
    // What is being worked out, for the cause of a fault: the stage, and a
    // construction of the mid gear or of the current step outside the valve
    // iteration that found no point (a fault after it comes from the stale
    // point it left).
    GearStage stage_ = GearStage::None;
    Construction stepMissing_ = Construction::None;
    std::string midGearCause_; // of a domain error in the mid-gear construction
};

} // namespace kestrow
