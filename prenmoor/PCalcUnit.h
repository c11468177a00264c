// The performance calculator of Prenmoor. For one engine, a speed and a
// cylinder-cover temperature it simulates one revolution of each end of a
// cylinder (steam and exhaust port flow, sonic or sub-sonic, wall condensation
// and the water film), iterates until the exhaust back pressure agrees with
// the blast-pipe model, and derives steam consumption, indicated horsepower,
// efficiency, blastpipe pressure, mean effective pressure and tractive effort.
//
// Units inside: metres, MPa absolute, degrees C, kJ/kg, m3/kg, radians; pi is
// taken as 3.14159. The equations are evaluated exactly as written, constant
// for constant and in the written order: the adaptive integrator's step
// choices react to the last bit of every derivative, so any other arrangement
// of the arithmetic moves the figures by far more than rounding.
//
// Floating-point faults (fp::Div, fp::Pow, ...) abandon the run with a
// plat::EMathError; the valve file, the steam table and the iteration limit
// show their message box and abandon the run with plat::EAbort. Nothing after
// the point of failure is shown or written.
#pragma once

#include "EngineRecords.h"
#include "PerformanceDisplay.h"
#include "ResultFiles.h"
#include "StmData.h"
#include "UserInterface.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace plat {
class WorkerThread;
}

namespace prenmoor {

class TPCalcUnit;

// The values the engine-definition form keeps beside the engine record.
struct TFormValues {
    double Tcover = 0; // cylinder cover temperature, deg C
    double Cb = 0;     // blast discharge coefficient (locomotives)
};

// One degree of one cylinder end: record 0 is the start of the revolution,
// record k the end of crank step k.
struct THistoryRecord {
    double X = 0;     // piston position, fraction of stroke from this end's dead centre
    double P = 0;     // pressure ratio, cylinder / chest
    double Steam = 0; // steam admitted so far in the revolution (relative)
    double Film = 0;  // water film thickness, m
    double Cond = 0;  // condensation term of the step
    double DelT = 0;  // wall temperature difference of the step, K
};

// What one end's revolution leaves.
struct TEndResult {
    double P = 0;     // final pressure ratio
    double Film = 0;  // final film thickness, m
    double Work = 0;  // MEP / chest pressure
    double Steam = 0; // admitted steam
};

// Which end the first valve-travel value's dead centre belongs to: that end
// is simulated as the front end. Inside admission: the front end of the
// cylinder; outside admission: the back end, whose valve events are then the
// ones this calculator pairs with it (see TPCalcUnit::PairEvents).
enum class TAdmission { Inside, Outside };

// The sonic flag of a flow function as one end's revolution sees it. The flag
// is the calculator's and keeps its value between evaluations, also from one
// end's revolution into the next one's; an end that has not yet evaluated the
// function in its revolution sees the value the previous revolution left.
struct TSonicTrack {
    int flag = 0;           // the latest evaluation's outcome (once evaluated)
    bool evaluated = false; // evaluated in this revolution
    bool ownMark = false;   // set after a crank step, from this revolution's own evaluations
    bool inheritedSeen = false; // a crank step ended before the first evaluation

    // The mark of the revolution and the flag it leaves, given the flag it began with.
    bool Mark(int inherited) const { return ownMark || (inheritedSeen && inherited != 0); }
    int FinalFlag(int inherited) const { return evaluated ? flag : inherited; }
};

// The model of one cylinder end over a revolution: piston and port motion,
// the flows, the condensation terms, the four equations and their adaptive
// integrator. It reads the engine, chest steam and run constants of its
// calculator, which stay unchanged while an end is integrated, and keeps
// everything that changes during the revolution itself, so the two ends of
// an iteration can be integrated at the same time.
// Aligned to a cache line so that the two ends, integrated on two threads,
// never write into the same line.
class alignas(64) TCylinderEnd {
public:
    static constexpr int NVar = 4; // P, W, admitted steam + 1, film

    // The end `end` of `calc`, whose history table it fills; domain errors
    // go to `ui` until SetUi says otherwise.
    TCylinderEnd(TPCalcUnit& calc, int end, plat::IUserInterface& ui);

    int End() const { return end_; }
    // Where domain errors (sqrt, pow) are shown.
    void SetUi(plat::IUserInterface& ui) { ui_ = &ui; }
    // The first half step and the whole step of a sub-step attempt evaluated
    // side by side (the default) or one after the other as written; the
    // figures are the same either way.
    void SetSideBySide(bool on) { sideBySide_ = on; }

    // One revolution from the starting pressure ratio and film thickness,
    // filling the end's history table.
    TEndResult Simulate(double pStart, double filmStart);

    void PistonPosition(double theta, double& x, double& dx) const;
    void PortOpenings(double theta, double& as, double& ae) const;
    void CylinderDerivatives(double theta, const double* y, double* dydx);
    double InletFlowFunction(double p);
    double ExhaustFlowFunction(double p);
    // Saturation temperature, wall temperature difference, condensation and
    // film-growth terms for the pressure ratio and film at the start of a
    // crank step.
    void StepCondensation(double p, double film);

    // Adaptive integration of the state from theta1 to theta2. Returns false
    // (state untouched) when 10000 sub-steps do not reach theta2.
    bool Integrate(double* y, double theta1, double theta2, double tolerance, double h1, double hmin);
    void AdaptiveStep(double* y, double* dydx, double& theta, double htry, double tolerance,
                      const double* scale, double& hdid, double& hnext);
    void Rk4Step(const double* y, const double* dydx, double theta, double h, double* yout);

    // Per crank step.
    int CrankStep = 0;
    double DelT = 0; // wall temperature difference, K
    double Qc = 0;   // condensation term
    double Gf = 0;   // film-growth term
    // Sonic flags as this revolution saw them.
    TSonicTrack Inlet, Exhaust;
    // Counts of this end since the run began.
    std::uint64_t Evaluations = 0;
    int GaveUpDegrees = 0;

    // Forgets the piston and port values kept for recent angles (after the
    // valve travel or the dimensions change).
    void ForgetAngleTerms();

private:
    struct TAngleTerms {
        double theta = std::numeric_limits<double>::quiet_NaN(); // not-a-number: empty
        double x = 0, dx = 0, as = 0, ae = 0;
    };
    struct TFlowTerms {
        double rc = 0;    // critical pressure ratio
        double e1 = 0;    // exponents of the flow function
        double e2 = 0;
        double eCrit = 0; // flow-function bracket at the critical ratio
    };
    static constexpr unsigned AngleCacheSize = 8; // a power of two

    // The five angles a sub-step attempt of AdaptiveStep meets, in the order
    // it first meets them: a quarter, half, three quarters of the step, the
    // end of the second half step and the end of the whole step.
    enum TAttemptAngle { AtQuarter, AtMid, AtThreeQuarter, AtHalfEnd, AtEnd, AttemptAngles };

    const TAngleTerms& AngleTerms(double theta);
    const TAngleTerms* FindAngleTerms(double theta) const;
    // The terms kept in `slot` when they are those of `theta`, else made as
    // CylinderDerivatives makes them.
    const TAngleTerms& TermsAt(const TAngleTerms& slot, double theta)
    {
        return slot.theta == theta ? slot : AngleTerms(theta);
    }
    // The terms of the attempt's angles `from` up to, not including, `to`.
    void PrepareAngles(double thetaSav, double h, int from = AtQuarter, int to = AttemptAngles);
    bool TryAngleTerms(double theta, double s, double c, TAngleTerms& t) const;
    void PistonTerms(double s, double c, double& x, double& dx) const;
    // The four equations with the piston and port terms already at hand.
    void Derivatives(const TAngleTerms& at, const double* y, double* dydx);
    // Rk4Step with the terms of its mid and end angles at hand.
    void Rk4At(const double* y, const double* dydx, double theta, double h, double* yout,
               const TAngleTerms& midTerms, const TAngleTerms& endTerms);
    void IndexTerms();
    void MakeIndexTerms();

    // The first half step and the whole step of an attempt do not depend on
    // each other; their stages are evaluated side by side (two independent
    // chains of arithmetic keep the processor busier than one). This is done
    // without raising anything and given up (false) wherever the checked
    // evaluation would show a box or raise a fault, so that the attempt is
    // then made one evaluation after another as written.
    struct TFlowNote { // what one evaluation did to the sonic flags
        int inlet = -1; // the flag it set, -1: not evaluated
        int exhaust = -1;
    };
    struct TLane {
        const TAngleTerms* at = nullptr;
        const double* y = nullptr;
        double* dydx = nullptr;
        TFlowNote* note = nullptr;
        double p = 0, film = 0, sink = 0, rb = 0, pc = 0, p1 = 0, p2 = 0;
        int kind = 0; // 0: ports closed, 1: exhaust, 2: inlet
        bool sonic = false;
    };
    bool RawDerivativesPair(TLane& a, TLane& b) const;
    // Makes the attempt's angles after the first stage's (rest: done).
    bool PairedStages(const double* ysav, const double* dysav, double thetaSav, double h, double* yHalf,
                      double* yWhole, TFlowNote (&notes)[6], bool& rest);
    void Apply(const TFlowNote& note);

    const TPCalcUnit& c_;
    int end_;
    plat::IUserInterface* ui_;
    THistoryRecord* hist_;
    TAngleTerms angleCache_[AngleCacheSize];
    unsigned angleNext_ = 0;
    // The terms at the angles of the attempt under way (see PrepareAngles).
    TAngleTerms attempt_[AttemptAngles];
    bool sideBySide_ = true;
    TFlowTerms inlet_, exhaust_;
    double exhaustDen_ = 0, exhaustPExp_ = 0;
    double idxN_ = std::numeric_limits<double>::quiet_NaN();
    double idxM_ = std::numeric_limits<double>::quiet_NaN();
};

class TPCalcUnit {
public:
    static constexpr int Front = 0; // end selector values
    static constexpr int Back = 1;
    static constexpr int HistoryRows = 361;
    static constexpr int ValveValues = 195;
    static constexpr int TravelValues = 182;

    explicit TPCalcUnit(plat::IUserInterface& ui);
    TPCalcUnit(const TPCalcUnit&) = delete;
    TPCalcUnit& operator=(const TPCalcUnit&) = delete;
    virtual ~TPCalcUnit();

    // --- connections -------------------------------------------------------
    void SetDisplay(IPerformanceDisplay* display); // null: nothing is shown
    void SetResultFiles(TResultFiles* files);       // null: no rows are written
    void SetFormValues(const TFormValues* values);  // Tcover and Cb, read during the run
    void SetFolder(const std::string& folder);      // where valve.bin and BINPSTM.BIN lie
    void SetDecimalSeparator(char sep) { decimalSeparator_ = sep; }
    void SetAdmission(TAdmission a) { admission_ = a; }
    // The two ends of an iteration on two threads (the default) or one after
    // the other; the figures are the same either way.
    void SetParallelEnds(bool parallel) { parallelEnds_ = parallel; }

    // --- the run ----------------------------------------------------------
    // One performance run of `engine` at `speed` (mph for a locomotive, rpm
    // for a stationary engine). Requires the steam table and valve.bin in the
    // folder; appends to the result files when they are set.
    void RunPerformance(const shed::PrenmoorEngine& engine, double speed);

    void ReadValveFile();
    void PairEvents();
    void SetEngineInputs(const shed::PrenmoorEngine& engine);
    void ShowRunHeader();
    void ChestSteamState();
    void MakeBackTravel();
    // The constants of a revolution: port-flow constant, atmospheric ratio,
    // crank angular speed, latent heat, condensation constant.
    void RevolutionConstants();
    // One revolution of the end in EndSel (constants made first), with its
    // port texts on the display.
    TEndResult SimulateEnd(double pStart, double filmStart);
    double BlastPipe();
    void ShowFigures();
    void WriteResultRows();
    void DrawIndicatorCard();

    TCylinderEnd& EndModel(int end) { return ends_[end]; }
    double Tcover() const { return form_ != nullptr ? form_->Tcover : 0.0; }

    // --- fields -------------------------------------------------------------
    // engine
    int Loco = 0;
    int Nc = 0;
    double Lap = 0, Lead = 0, Lex = 0, Pw = 0, Perim = 0; // m
    double Cd = 0;
    double Xicv = 0; // clearance ratio
    double N = 0;    // expansion index
    double M = 0;    // compression index
    double CS = 0;   // con-rod / stroke
    double P0 = 0;   // chest pressure, MPa abs
    double SteamTemp = 0;
    double Dp = 0, Stroke = 0; // m
    double Db = 0;   // effective blast-orifice diameter, m
    double Wdia = 0; // m
    double Pex = 0;  // exhaust pressure, MPa abs
    // run
    int EndSel = 0;
    int InletSonic = 0, ExhaustSonic = 0; // flags left by the latest flow-function evaluations
    double BackRatio = 0;  // back pressure / p0
    double Kf = 0;         // port-flow constant
    double Kc = 0;         // condensation constant
    double BlastPsig = 0;
    double Mph = 0, Rpm = 0;
    // chest steam
    double H0 = 0, Tsat = 0, V0 = 0, Hf = 0;
    // per end (index: end selector)
    double StartP[2] = {};
    double Work[2] = {};
    double Steam[2] = {};
    double PrevBackRatio = 0;
    double StartFilm[2] = {};
    double Omega = 0;  // crank angular speed, rad/s
    double Latent = 0; // J/kg
    // valve
    double Travel[ValveValues] = {};
    double BackTravel[TravelValues] = {};
    double Events[8] = {}; // fractions, in file order: compression, admission, cut-off, release; front then back
    TEventMarks Marks[2];  // paired with the simulated ends
    // results
    double Wbar = 0, Mbar = 0;
    double Effy = 0;
    double Teff = 0;
    double Ihp = 0;
    double Stcons = 0;
    double StconsMod = 0;
    double Mep = 0;
    double BlastPressure = 0; // MPa abs
    double Speed = 0;
    double AtmRatio = 0;
    double AdmissionRatio = 0;
    double TcoverRun = 0;
    int Iterations = 0;
    int GaveUpDegrees = 0;         // crank degrees whose integration gave up, this run
    std::uint64_t Evaluations = 0; // calls of CylinderDerivatives, this run
    std::string EngineName;
    SteamState ChestState;
    THistoryRecord History[2][HistoryRows];

private:
    double Cb() const { return form_ != nullptr ? form_->Cb : 0.0; }
    void Text(const char* control, const std::string& text);
    std::string Fmt(double v) const;
    // Both ends of one outer iteration, back then front as far as anything
    // outside the ends can tell.
    void SimulateBothEnds();
    // The flags an end's revolution leaves and the port texts it shows.
    void FinishEnd(const TCylinderEnd& e);

    plat::IUserInterface& ui_;
    IPerformanceDisplay* display_;
    TResultFiles* files_ = nullptr;
    const TFormValues* form_ = nullptr;
    std::string folder_;
    char decimalSeparator_ = '.';
    TAdmission admission_ = TAdmission::Inside;
    bool parallelEnds_ = true;
    TCylinderEnd ends_[2];
    std::unique_ptr<plat::WorkerThread> worker_; // the front end's thread, made at the first need
};

// The terms are made again only when an index has changed.
inline void TCylinderEnd::IndexTerms()
{
    if (c_.N != idxN_ || c_.M != idxM_) [[unlikely]]
        MakeIndexTerms();
}

} // namespace prenmoor
