#include "PCalcUnit.h"
#include "AtomicFile.h"

#include "FloatMath.h"
#include "StmData.h"
#include "SteamTableFile.h"
#include "TextTools.h"
#include "Units.h"

#include <cmath>

namespace prenmoor {

namespace {

// The constants of a run's figures. The cylinder model works in metres (bore,
// stroke, wheel), MPa and m3/kg (the chest steam's specific volume); the
// figures are in lb/hr, hp and lbf. Each constant keeps the digits the model
// has always used (the figures must not move); the checks below show what it
// is made of.
namespace figure {

constexpr double LbPerKg = 2.204;    // 2.20462 to four digits
constexpr double PsiPerMPa = 145;    // 145.038 to three digits, as the model's units take it
constexpr double GravityMps2 = 9.81; // a kilogram-force in newtons: with LbPerKg, a pound-force is 9.81 / 2.204 N
constexpr double FtPerMetre = 3.281;
constexpr double FtLbfPerMinPerHp = 33000;
constexpr double MphLbfPerHp = 375; // 33000 ft lbf/min over the 88 ft/min of 1 mph

// Each turn of the crank fills both ends of each cylinder: 2 x pi/4 x bore^2
// x stroke, times the relative steam admitted, over the specific volume, in
// kg.

// A stationary engine's steam in lb/hr per rpm: 60 turns an hour per rpm,
// 2 x pi/4 of bore^2 x stroke, in pounds: 60 x 2 x pi/4 x 2.204 = 207.72.
constexpr double StationarySteamLbPerHourPerRpm = 207.7;
// A locomotive's steam in kg/hr per mph: its wheel turns (1 mile) / (pi x
// wheel) an hour per mph, so 2 x pi/4 of bore^2 x stroke per turn gives half
// a mile in metres over the wheel. The model takes the mile as 1610.18 m,
// 0.05 % over the 1609.344 m of a mile; the figures are turned into pounds
// by LbPerKg after.
constexpr double LocoSteamKgPerHourPerMph = 805.09;
// A locomotive's tractive effort in lbf per MPa of mean effective pressure x
// bore^2 x stroke / wheel: the work of a turn, 2 x pi/4 of bore^2 x stroke x
// MEP, over the pi x wheel it moves the engine, is 1/2 x 10^6 N per MPa m2,
// turned into pounds-force: 10^6 / 2 x 2.204 / 9.81 = 112334.35.
constexpr double TractiveLbfPerMPa = 112334.4;
// A locomotive's indicated horsepower per mph: its tractive effort times the
// speed, over 375 mph lbf per hp: 112334.4 / 375 = 299.558.
constexpr double LocoIhpPerMph = 299.56;
// A stationary engine's indicated horsepower per rpm: the work of a turn,
// 2 x pi/4 x 10^6 N per MPa m2 of bore^2 x stroke x MEP, in ft lbf (9.81 /
// 2.204 N per lbf, 3.281 ft per m), over 33000 ft lbf/min per hp:
// pi/2 x 10^6 x 2.204 / 9.81 x 3.281 / 33000 = 35.0877.
constexpr double StationaryIhpPerRpm = 35.088;

// The checks: each constant agrees with what it is made of to the digits it keeps.
constexpr double Pi = 3.14159265358979;
constexpr bool Near(double a, double b, double within) { return a - b <= within && b - a <= within; }
static_assert(Near(60 * 2 * Pi / 4 * LbPerKg, StationarySteamLbPerHourPerRpm, 0.05));
static_assert(Near(1e6 / 2 * LbPerKg / GravityMps2, TractiveLbfPerMPa, 0.05));
static_assert(Near(TractiveLbfPerMPa / MphLbfPerHp, LocoIhpPerMph, 0.005));
static_assert(Near(Pi / 2 * 1e6 * LbPerKg / GravityMps2 * FtPerMetre / FtLbfPerMinPerHp, StationaryIhpPerRpm, 0.0005));

} // namespace figure

// Tells nothing to nobody.
class TQuietRun : public IRunProgress {
public:
    void CutOffs(double, double) override {}
    void Busy(bool) override {}
    void Started(const std::string&, bool) override {}
    void PortFlow(bool, bool) override {}
    void Blast(bool) override {}
};

// The hourglass while the run computes, the cursor back however it ends.
class TBusy {
public:
    explicit TBusy(IRunProgress& p) : p_(p) { p_.Busy(true); }
    ~TBusy() { Restore(); }
    void Restore()
    {
        if (on_) {
            on_ = false;
            p_.Busy(false);
        }
    }

private:
    IRunProgress& p_;
    bool on_ = true;
};

} // namespace

TPCalcUnit::TPCalcUnit(plat::IUserInterface& ui) : causeSource_(*this), ui_(ui, causeSource_) {}

std::string TPCalcUnit::FaultCause() const
{
    TRunFault f{engine_};
    f.Speed = perf_.Speed;
    f.Tcover = perf_.Tcover;
    f.Cb = cb_;
    f.Valve = valveRead_ ? &valve_ : nullptr;
    f.ValveFromFile = valveFromFile_;
    f.Stage = stage_;
    f.End = end_;
    f.Place = place_;
    return RunCauseText(f);
}

const TPerformance& TPCalcUnit::RunPerformance(const TRunRequest& request)
{
    const shed::PrenmoorEngine& engine = request.Engine;
    ui_.Begin();
    stage_ = RunStage::None;
    valveRead_ = false;
    valveFromFile_ = request.Valve == nullptr || request.ValveReadFromFile;
    cb_ = request.Cb;
    // Until the engine is converted, a cause names it as the record does.
    engine_ = TEngineInputs{};
    engine_.Name = shed::NameText(engine.Name);
    engine_.Loco = engine.Loco != 0;
    try {
        Run(request);
    } catch (plat::EMathError& e) {
        ui_.Explain(e);
        throw;
    }
    stage_ = RunStage::None;
    return perf_;
}

void TPCalcUnit::Run(const TRunRequest& request)
{
    const shed::PrenmoorEngine& engine = request.Engine;
    const double speed = request.Speed;
    TQuietRun quiet;
    IRunProgress& progress = progress_ != nullptr ? *progress_ : quiet;
    perf_ = TPerformance{};
    perf_.Speed = speed;
    perf_.Tcover = request.Tcover;

    if (request.Valve == nullptr) // a pair Kestrow was killed in the middle of putting in place is completed
        plat::FileReplacer::FinishInterrupted(plat::JoinPath(folder_, shed::GearResultsFileName));
    const shed::ValveTable table = request.Valve != nullptr
                                       ? *request.Valve
                                       : ReadValveTravelFile(plat::JoinPath(folder_, shed::ValveFileName), ui_);
    const bool fromFile = request.Valve == nullptr || request.ValveReadFromFile;
    CheckValveTable(table, engine.Stroke, fromFile ? shed::ValveFileName : "The valve travel", ui_);
    if (fromFile)
        perf_.UnreliableValve = WarnOfValveNote(plat::JoinPath(folder_, shed::ValveNoteName), table, ui_);
    stage_ = RunStage::ValveTravel;
    valve_ = ValveTravel(table, request.Admission);
    valveRead_ = true;
    perf_.Marks[FrontEnd] = valve_.Marks[FrontEnd];
    perf_.Marks[BackEnd] = valve_.Marks[BackEnd];
    progress.CutOffs(valve_.Marks[FrontEnd].CutOff * 100, valve_.Marks[BackEnd].CutOff * 100);

    TBusy busy(progress);
    stage_ = RunStage::EngineInputs;
    engine_ = EngineInputs(engine, request.Cb, ui_);
    perf_.Loco = engine_.Loco;
    progress.Started(engine_.Name, engine_.Loco);
    {
        TStmData steam(ui_, steamfile::PathFor(folder_));
        SteamState saturation;
        steam.Lookup(saturation, 1, engine_.ChestMPa);
        stage_ = RunStage::ChestSteam;
        chest_ = ChestSteam(saturation, engine_.ChestMPa, engine_.SteamTempC);
    }
    stage_ = RunStage::PortFlow;
    flowK_ = PortFlowConstants(engine_, chest_, speed, ui_);
    perf_.AtmRatio = flowK_.AtmRatio;
    stage_ = RunStage::Condensation;
    condK_ = prenmoor::CondensationConstants(engine_, chest_, speed, valve_.Marks[FrontEnd].CutOff);
    stage_ = RunStage::FlowFunctions;
    const TPortFlow flow(engine_.N, engine_.M, ui_);

    double startP[2] = {1.0, 1.0};
    double startFilm[2] = {0, 0};
    perf_.BackRatio = 0.1;
    const TRevolution rev{engine_, flow, condK_, flowK_.Kf, perf_.BackRatio, request.Tcover};
    for (int count = 1;; ++count) {
        perf_.Iterations = count;
        const double previousBackRatio = perf_.BackRatio;
        for (THistory& table : history_)
            for (THistoryRecord& r : table)
                r.X = r.P = r.Steam = r.Film = 0;

        SimulateIteration(rev, startP, startFilm);

        stage_ = RunStage::Efficiency;
        const THistory& front = history_[FrontEnd];
        perf_.AdmissionRatio = fp::Div(front[359].Steam, front[180].Steam);
        perf_.Wbar = (perf_.Work[FrontEnd] + perf_.Work[BackEnd]) / 2;
        perf_.Mbar = (perf_.Steam[FrontEnd] + perf_.Steam[BackEnd]) / 2;
        const double p0 = engine_.ChestMPa;
        perf_.Efficiency = fp::Div(fp::Div(p0 * perf_.Wbar, perf_.Mbar) * 1000 * chest_.V0, chest_.H0 - 40) * 100;
        stage_ = RunStage::BlastPipe;
        const TBlast blast = BlastPipe(engine_, chest_, flowK_.Kf, flowK_.AtmRatio, perf_.Wbar, perf_.Mbar, ui_);
        progress.Blast(blast.Sonic);
        perf_.BlastMPa = blast.PressureMPa;
        perf_.BackRatio = blast.BackRatio;

        if (count > MaxIterations) {
            ui_.MessageBox("Iteration limit exceeded ", "Message", plat::Buttons::Ok);
            throw plat::EAbort("Iteration limit exceeded");
        }
        if (fp::Le(std::fabs(fp::Div(perf_.BackRatio - previousBackRatio, perf_.BackRatio)), 0.001) && count >= 2)
            break;
    }
    perf_.BlastPsig = units::MPaToPsig(perf_.BlastMPa);
    stage_ = RunStage::Figures;

    const TEngineInputs& e = engine_;
    const double dp2 = e.BoreM * e.BoreM;
    const double p0 = e.ChestMPa, s = e.StrokeM, wbar = perf_.Wbar, mbar = perf_.Mbar;
    const int nc = e.Cylinders;
    if (e.Loco) {
        perf_.SteamConsumption =
            fp::Div(fp::Div(figure::LocoSteamKgPerHourPerMph * speed * nc * dp2 * s * mbar, chest_.V0), e.WheelM) *
            figure::LbPerKg;
        perf_.Ihp = fp::Div(figure::LocoIhpPerMph * speed * nc * wbar * p0 * s * dp2, e.WheelM);
        perf_.TractiveEffort = fp::Div(figure::TractiveLbfPerMPa * nc * wbar * p0 * s * dp2, e.WheelM);
    } else {
        perf_.SteamConsumption =
            fp::Div(figure::StationarySteamLbPerHourPerRpm * speed * nc * dp2 * s * mbar, chest_.V0);
        perf_.Ihp = fp::Chk(figure::StationaryIhpPerRpm * speed * nc * p0 * wbar * dp2 * s);
        perf_.TractiveEffort = 0; // a stationary engine has no tractive effort
    }
    perf_.Mep = fp::Chk(wbar * figure::PsiPerMPa * p0);
    busy.Restore();
    perf_.ModifiedSteamConsumption =
        perf_.AdmissionRatio >= 1 ? 0.0 : fp::Div(perf_.SteamConsumption, perf_.AdmissionRatio);
}

// The back end, then the front end; each starts from where its revolution of
// the previous iteration ended.
void TPCalcUnit::SimulateIteration(const TRevolution& rev, double (&startP)[2], double (&startFilm)[2])
{
    stage_ = RunStage::Revolution;
    for (TEnd end : {BackEnd, FrontEnd}) {
        end_ = end;
        const TTravelTable& travel = end == FrontEnd ? valve_.Front : valve_.Back;
        const TEndResult r =
            SimulateEnd(end, startP[end], startFilm[end], travel, rev, flags_, history_[end], ui_, &place_);
        if (progress_ != nullptr)
            progress_->PortFlow(r.InletSonic, r.ExhaustSonic);
        startP[end] = r.P;
        startFilm[end] = r.Film;
        perf_.Work[end] = r.Work;
        perf_.Steam[end] = r.Steam;
        perf_.GaveUpDegrees += r.GaveUpDegrees;
        perf_.Evaluations += r.Evaluations;
        perf_.Rejections += r.Rejections;
    }
}

} // namespace prenmoor
