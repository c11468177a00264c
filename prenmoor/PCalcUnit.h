// The performance calculator of Prenmoor. For one engine, a speed and a
// cylinder-cover temperature it simulates one revolution of each end of a
// cylinder (steam and exhaust port flow, sonic or sub-sonic, wall condensation
// and the water film), iterates until the exhaust back pressure agrees with
// the blast-pipe model, and derives steam consumption, indicated horsepower,
// efficiency, blastpipe pressure, mean effective pressure and tractive effort.
//
// Units inside: metres, MPa absolute, degrees C, kJ/kg, m3/kg, radians; pi is
// taken as 3.14159. The equations are evaluated exactly as written, constant
// for constant and in the written order, so that the figures agree with any
// other careful evaluation of them to about 1e-9.
//
// Floating-point faults (fp::Div, fp::Pow, ...) abandon the run with a
// plat::EMathError; the valve file, the steam table and the iteration limit
// show their message box and abandon the run with plat::EAbort. Nothing after
// the point of failure is shown or written.
#pragma once

#include "EngineRecords.h"
#include "PerfDisplay.h"
#include "ResultFiles.h"
#include "StmData.h"
#include "UserInterface.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace prenmoor {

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
// ones this calculator pairs with it (see PairEvents).
enum class TAdmission { Inside, Outside };

class TPCalcUnit {
public:
    static constexpr int Front = 0; // end selector values
    static constexpr int Back = 1;
    static constexpr int HistoryRows = 361;
    static constexpr int ValveValues = 195;
    static constexpr int TravelValues = 182;
    static constexpr int NVar = 4; // P, W, admitted steam + 1, film

    explicit TPCalcUnit(plat::IUserInterface& ui);
    TPCalcUnit(const TPCalcUnit&) = delete;
    TPCalcUnit& operator=(const TPCalcUnit&) = delete;
    virtual ~TPCalcUnit() = default;

    // --- connections -------------------------------------------------------
    void SetDisplay(IPerformanceDisplay* display); // null: nothing is shown
    void SetResultFiles(TResultFiles* files);       // null: no rows are written
    void SetFormValues(const TFormValues* values);  // Tcover and Cb, read during the run
    void SetFolder(const std::string& folder);      // where valve.bin and BINPSTM.BIN lie
    void SetDecimalSeparator(char sep) { decimalSeparator_ = sep; }
    void SetAdmission(TAdmission a) { admission_ = a; }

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
    void RevolutionConstants();
    TEndResult SimulateEnd(double pStart, double filmStart);
    double BlastPipe();
    void ShowFigures();
    void WriteResultRows();
    void DrawIndicatorCard();

    // --- the cylinder-end model -----------------------------------------------
    void PistonPosition(double theta, double& x, double& dx);
    void PortOpenings(double theta, double& as, double& ae);
    void CylinderDerivatives(double theta, const double* y, double* dydx);
    double InletFlowFunction(double p);
    double ExhaustFlowFunction(double p);
    // Saturation temperature, wall temperature difference, condensation and
    // film-growth terms for the pressure ratio at the start of a crank step.
    void StepCondensation(double p, double film);

    // Adaptive integration of the state from theta1 to theta2. Returns false
    // (state untouched) when 10000 sub-steps do not reach theta2.
    bool Integrate(double* y, double theta1, double theta2, double tolerance, double h1, double hmin);
    void AdaptiveStep(double* y, double* dydx, double& theta, double htry, double tolerance,
                      const double* scale, double& hdid, double& hnext);
    void Rk4Step(const double* y, const double* dydx, double theta, double h, double* yout);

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
    int InletSonic = 0, ExhaustSonic = 0;
    int CrankStep = 0;
    double BackRatio = 0;  // back pressure / p0
    double Kf = 0;         // port-flow constant
    double Kc = 0;         // condensation constant
    double BlastPsig = 0;
    double Mph = 0, Rpm = 0;
    // chest steam
    double H0 = 0, Tsat = 0, V0 = 0, Hf = 0;
    // per end (index: end selector)
    double StartP[2] = {};
    double FinalP = 0;
    double Work[2] = {};
    double Steam[2] = {};
    double PrevBackRatio = 0;
    double StartFilm[2] = {};
    double FinalFilm = 0;
    // per step
    double DelT = 0;
    double Omega = 0; // crank angular speed, rad/s
    double Qc = 0, Latent = 0, Gf = 0;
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
    int GaveUpDegrees = 0;        // crank degrees whose integration gave up, this run
    std::uint64_t Evaluations = 0; // calls of CylinderDerivatives, this run
    std::string EngineName;
    SteamState ChestState;
    THistoryRecord History[2][HistoryRows];

private:
    double Tcover() const { return form_ != nullptr ? form_->Tcover : 0.0; }
    double Cb() const { return form_ != nullptr ? form_->Cb : 0.0; }
    void Text(const char* control, const std::string& text);
    std::string Fmt(double v) const;

    plat::IUserInterface& ui_;
    IPerformanceDisplay* display_;
    TResultFiles* files_ = nullptr;
    const TFormValues* form_ = nullptr;
    std::string folder_;
    char decimalSeparator_ = '.';
    TAdmission admission_ = TAdmission::Inside;

    // critical pressure ratios of the flow functions, for the indices they were made for
    double inletRc_ = 0, exhaustRc_ = 0;
    double rcN_ = std::numeric_limits<double>::quiet_NaN();
    double rcM_ = std::numeric_limits<double>::quiet_NaN();
};

} // namespace prenmoor
