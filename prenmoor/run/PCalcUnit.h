// The performance calculator of Prenmoor. For one engine, a speed and a
// cylinder-cover temperature it simulates one revolution of each end of a
// cylinder, the back end and then the front end, iterates until the exhaust
// back pressure agrees with the blast-pipe model, and derives steam
// consumption, indicated horsepower, efficiency, blastpipe pressure, mean
// effective pressure and tractive effort.
//
// Floating-point faults abandon the run with a plat::EMathError that carries
// its cause (the run, the quantity, the crank angle and end, and what to
// check; RunCause.h), which the math-error boxes before it carry as their
// details; a missing, incomplete or unfit valve table (CheckValveTable), a
// missing steam table and the iteration limit show their message box and
// abandon it with plat::EAbort.
#pragma once

#include "BlastPipe.h"
#include "ChestSteam.h"
#include "Condensation.h"
#include "EndRevolution.h"
#include "EngineInputs.h"
#include "FaultCause.h"
#include "PortFlow.h"
#include "RunCause.h"
#include "ValveTravel.h"

#include <cstdint>
#include <string>

namespace prenmoor {

// What the run tells whoever shows it, as it happens.
class IRunProgress {
public:
    virtual ~IRunProgress() = default;
    // The valve events are read: the front and back cut-off in % of stroke.
    virtual void CutOffs(double front, double back) = 0;
    // The hourglass while the run computes.
    virtual void Busy(bool busy) = 0;
    // The run has its engine: the display comes up with its name and speed unit.
    virtual void Started(const std::string& engineName, bool loco) = 0;
    // An end's revolution is done: whether its ports ran choked after some step.
    virtual void PortFlow(bool inletSonic, bool exhaustSonic) = 0;
    // The blast pipe of an iteration is worked out.
    virtual void Blast(bool sonic) = 0;
};

// What one run needs besides the valve travel file and the steam table in
// the working folder.
struct TRunRequest {
    shed::PrenmoorEngine Engine{};
    double Speed = 0;                          // mph for a locomotive, rpm for a stationary engine
    double Tcover = 0;                         // cylinder cover temperature, deg C
    double Cb = 0;                             // blast discharge coefficient (read for a locomotive only)
    TAdmission Admission = TAdmission::Inside; // of the gear whose valve travel it is
    // The valve travel table; null: read valve.bin in the calculator's folder.
    const shed::ValveTable* Valve = nullptr;
    bool ValveReadFromFile = false; // Valve is what valve.bin held (for the causes of faults)
};

// The figures of a run, unrounded: the one record from which the display
// texts, the rows of Results.txt, --json, the map's cells and its tables are
// all formatted.
struct TPerformance {
    bool Loco = false;
    double Speed = 0;  // mph or rpm as passed in
    double Tcover = 0; // deg C
    TEventMarks Marks[2];
    double AtmRatio = 0;
    double Work[2] = {};  // MEP / chest pressure of each end
    double Steam[2] = {}; // admitted steam of each end
    double Wbar = 0, Mbar = 0;
    double AdmissionRatio = 0; // front admitted steam at step 359 / at step 180
    double Efficiency = 0;     // %
    double BlastMPa = 0;       // absolute
    double BackRatio = 0;
    double BlastPsig = 0;
    double SteamConsumption = 0;         // lb/hr
    double ModifiedSteamConsumption = 0; // lb/hr, 0 when the admission ratio is 1 or more
    double Ihp = 0;
    double TractiveEffort = 0; // lb, 0 for a stationary engine
    double Mep = 0;            // psi
    int Iterations = 0;
    int GaveUpDegrees = 0;
    // The run's valve.bin came from a sweep that Kestrow called not reliable
    // (its valve.bin.note); the warning shown, else empty.
    std::string UnreliableValve;
    int Rejections = 0;            // trial steps rejected as faulting and tried again smaller
    std::uint64_t Evaluations = 0; // evaluations of the cylinder equations

    // The cut-offs in % of stroke, as the display shows them.
    double CutOffFront() const { return Marks[FrontEnd].CutOff * 100; }
    double CutOffBack() const { return Marks[BackEnd].CutOff * 100; }
    // Steam per indicated horsepower-hour, lb/(ihp h).
    double SteamPerIhpHour() const { return SteamConsumption / Ihp; }
};

class TPCalcUnit {
public:
    static constexpr int MaxIterations = 100;

    explicit TPCalcUnit(plat::IUserInterface& ui);
    virtual ~TPCalcUnit() = default;
    TPCalcUnit(const TPCalcUnit&) = delete;
    TPCalcUnit& operator=(const TPCalcUnit&) = delete;

    // Where valve.bin and BINPSTM.BIN lie (empty: the working directory).
    void SetFolder(const std::string& folder) { folder_ = folder; }
    // Who is told how the run goes; null: nobody.
    void SetProgress(IRunProgress* progress) { progress_ = progress; }

    // One performance run.
    const TPerformance& RunPerformance(const TRunRequest& request);

    // What the last run used and left.
    const TPerformance& Performance() const { return perf_; }
    const TEngineInputs& Engine() const { return engine_; }
    const TChestSteam& Chest() const { return chest_; }
    const TValveTravel& Valve() const { return valve_; }
    const TCondensationConstants& CondensationConstants() const { return condK_; }
    const THistory& History(TEnd end) const { return history_[end]; }

    // The cause of a fault met now in a run.
    std::string FaultCause() const;

private:
    class CauseSource : public plat::ICauseSource {
    public:
        explicit CauseSource(const TPCalcUnit& calc) : calc_(calc) {}
        std::string Cause() const override { return calc_.FaultCause(); }

    private:
        const TPCalcUnit& calc_;
    };

    void Run(const TRunRequest& request);
    void SimulateIteration(const TRevolution& rev, double (&startP)[2], double (&startFilm)[2]);

    CauseSource causeSource_;
    plat::CauseUi ui_; // the user interface, with the cause of a domain error as its details
    IRunProgress* progress_ = nullptr;
    std::string folder_;
    // engine and run inputs
    TEngineInputs engine_;
    TValveTravel valve_;
    // derived constants
    TChestSteam chest_;
    TPortFlowConstants flowK_;
    TCondensationConstants condK_;
    // per-degree tables and results
    THistory history_[2];
    TSonicFlags flags_;
    TPerformance perf_;
    // Where the run is, for the cause of a fault.
    RunStage stage_ = RunStage::None;
    TEnd end_ = FrontEnd;
    TEndPlace place_;
    double cb_ = 0;
    bool valveRead_ = false, valveFromFile_ = true;
};

} // namespace prenmoor
