#include "PCalcUnit.h"
#include "TextTools.h"
#include "WorkerThread.h"

#include "FloatMath.h"
#include "NumFmt.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>

namespace prenmoor {

namespace {

constexpr double Pi = 3.14159;
constexpr double InvPi = 0.31831015504887655; // 1 / 3.14159
constexpr double InchToMetre = 1 / 39.37;
constexpr double StepAngle = Pi / 180; // one crank degree, rad

double PsigToMPa(double p) { return (p + 14.7) / 145; }

TNullDisplay& NullDisplay()
{
    static TNullDisplay d;
    return d;
}

// Sets the hourglass while a run computes and puts the cursor back however
// the run ends.
class BusyCursor {
public:
    explicit BusyCursor(IPerformanceDisplay& d) : d_(d) { d_.SetBusy(true); }
    ~BusyCursor() { Restore(); }
    void Restore()
    {
        if (on_) {
            on_ = false;
            d_.SetBusy(false);
        }
    }

private:
    IPerformanceDisplay& d_;
    bool on_ = true;
};

// Keeps the boxes an end integrated on the second thread would show, to be
// shown on the calling thread, in order, once the back end's turn is over.
class DeferredUi : public plat::IUserInterface {
public:
    plat::Answer MessageBox(const std::string& text, const std::string& caption, plat::Buttons buttons) override
    {
        boxes_.push_back({Kind::Message, text, caption, buttons});
        return plat::Answer::Ok;
    }
    void ErrorBox(const std::string& text) override { boxes_.push_back({Kind::Error, text, {}, plat::Buttons::Ok}); }
    void MathErrorBox(const std::string& text) override
    {
        boxes_.push_back({Kind::Math, text, {}, plat::Buttons::Ok});
    }
    void Replay(plat::IUserInterface& ui) const
    {
        for (const Box& b : boxes_) {
            if (b.kind == Kind::Message)
                ui.MessageBox(b.text, b.caption, b.buttons);
            else if (b.kind == Kind::Error)
                ui.ErrorBox(b.text);
            else
                ui.MathErrorBox(b.text);
        }
    }

private:
    enum class Kind { Message, Error, Math };
    struct Box {
        Kind kind;
        std::string text, caption;
        plat::Buttons buttons;
    };
    std::vector<Box> boxes_;
};

} // namespace

// ===========================================================================
// The calculator

TPCalcUnit::TPCalcUnit(plat::IUserInterface& ui)
    : ui_(ui), display_(&NullDisplay()), ends_{TCylinderEnd(*this, Front, ui), TCylinderEnd(*this, Back, ui)}
{
}

TPCalcUnit::~TPCalcUnit() = default;

void TPCalcUnit::SetDisplay(IPerformanceDisplay* display) { display_ = display != nullptr ? display : &NullDisplay(); }
void TPCalcUnit::SetResultFiles(TResultFiles* files) { files_ = files; }
void TPCalcUnit::SetFormValues(const TFormValues* values) { form_ = values; }
void TPCalcUnit::SetFolder(const std::string& folder) { folder_ = folder; }

void TPCalcUnit::Text(const char* control, const std::string& text) { display_->SetText(control, text); }

std::string TPCalcUnit::Fmt(double v) const { return plat::FormatGeneral(v, 3, decimalSeparator_); }

void TPCalcUnit::RunPerformance(const shed::PrenmoorEngine& engine, double speed)
{
    Evaluations = 0;
    GaveUpDegrees = 0;
    Iterations = 0;
    for (TCylinderEnd& e : ends_) {
        e.Evaluations = 0;
        e.GaveUpDegrees = 0;
    }

    ReadValveFile();
    PairEvents();
    Text("EdCutoff", Fmt(Marks[Front].CutOff * 100));
    Text("LbBackCo", Fmt(Marks[Back].CutOff * 100));

    Speed = speed;
    TcoverRun = Tcover();

    BusyCursor busy(*display_);
    SetEngineInputs(engine);
    ShowRunHeader();
    ChestSteamState();

    StartP[Front] = StartP[Back] = 1.0;
    StartFilm[Front] = StartFilm[Back] = 0;
    BackRatio = 0.1;
    int count = 0;
    for (;;) {
        ++count;
        Iterations = count;
        PrevBackRatio = BackRatio;
        for (auto& table : History)
            for (auto& r : table) {
                r.X = 0;
                r.P = 0;
                r.Steam = 0;
                r.Film = 0;
            }

        SimulateBothEnds();

        AdmissionRatio = fp::Div(History[Front][359].Steam, History[Front][180].Steam);
        Wbar = (Work[Front] + Work[Back]) / 2;
        Mbar = (Steam[Front] + Steam[Back]) / 2;
        Effy = fp::Div(fp::Div(P0 * Wbar, Mbar) * 1000 * V0, H0 - 40) * 100;
        BlastPressure = BlastPipe();

        if (count > 100) {
            ui_.MessageBox("Iteration limit exceeded ", "Message", plat::Buttons::Ok);
            throw plat::EAbort("Iteration limit exceeded");
        }
        if (fp::Le(std::fabs(fp::Div(BackRatio - PrevBackRatio, BackRatio)), 0.001) && count >= 2)
            break;
    }
    for (const TCylinderEnd& e : ends_) {
        Evaluations += e.Evaluations;
        GaveUpDegrees += e.GaveUpDegrees;
    }

    BlastPsig = (BlastPressure - 0.1013) * 145;

    const double dp2 = Dp * Dp;
    if (Loco != 0) {
        Stcons = fp::Div(fp::Div(805.09 * Mph * Nc * dp2 * Stroke * Mbar, V0), Wdia) * 2.204;
        Ihp = fp::Div(299.56 * Mph * Nc * Wbar * P0 * Stroke * dp2, Wdia);
        Teff = fp::Div(112334.4 * Nc * Wbar * P0 * Stroke * dp2, Wdia);
    } else {
        Stcons = fp::Div(207.7 * Rpm * Nc * dp2 * Stroke * Mbar, V0);
        Ihp = fp::Chk(35.088 * Rpm * Nc * P0 * Wbar * dp2 * Stroke);
        Teff = 0; // a stationary engine has no tractive effort
    }
    Mep = fp::Chk(Wbar * 145 * P0);
    busy.Restore();

    ShowFigures();
    WriteResultRows();
    DrawIndicatorCard();

    if (GaveUpDegrees > 0)
        ui_.MessageBox(std::to_string(GaveUpDegrees) +
                           " crank degree(s) of this run could not be integrated within 10000 steps "
                           "and kept the state they started with; the figures may be inaccurate.",
                       "Warning !", plat::Buttons::Ok);
}

void TPCalcUnit::SimulateBothEnds()
{
    RevolutionConstants(); // the same for both ends
    TEndResult res[2];
    const auto store = [this, &res](int end) {
        StartP[end] = res[end].P;
        StartFilm[end] = res[end].Film;
        Work[end] = res[end].Work;
        Steam[end] = res[end].Steam;
    };
    const auto oneAfterTheOther = [&] {
        for (int end : {Back, Front}) {
            EndSel = end;
            ends_[end].SetUi(ui_);
            res[end] = ends_[end].Simulate(StartP[end], StartFilm[end]);
            FinishEnd(ends_[end]);
            store(end);
        }
    };
    if (!parallelEnds_) {
        oneAfterTheOther();
        return;
    }

    // The ends do not meet within a revolution: the front end goes to a
    // second thread while this one does the back end. Whatever the front end
    // would show waits until the back end has finished, as it would have if
    // the back end had been done first.
    if (!worker_) {
        try {
            worker_ = std::make_unique<plat::WorkerThread>();
        } catch (const std::system_error&) {
            oneAfterTheOther(); // no second thread to be had
            return;
        }
    }
    DeferredUi frontUi;
    std::exception_ptr frontError, backError;
    std::function<void()> frontJob = [&] {
        try {
            res[Front] = ends_[Front].Simulate(StartP[Front], StartFilm[Front]);
        } catch (...) {
            frontError = std::current_exception();
        }
    };
    ends_[Front].SetUi(frontUi);
    worker_->Start(std::move(frontJob));
    ends_[Back].SetUi(ui_);
    try {
        res[Back] = ends_[Back].Simulate(StartP[Back], StartFilm[Back]);
    } catch (...) {
        backError = std::current_exception();
    }
    worker_->Wait();
    ends_[Front].SetUi(ui_);

    EndSel = Back;
    if (backError)
        std::rethrow_exception(backError);
    FinishEnd(ends_[Back]);
    store(Back);
    EndSel = Front;
    frontUi.Replay(ui_);
    if (frontError)
        std::rethrow_exception(frontError);
    FinishEnd(ends_[Front]);
    store(Front);
}

void TPCalcUnit::FinishEnd(const TCylinderEnd& e)
{
    const bool inletMark = e.Inlet.Mark(InletSonic);
    const bool exhaustMark = e.Exhaust.Mark(ExhaustSonic);
    InletSonic = e.Inlet.FinalFlag(InletSonic);
    ExhaustSonic = e.Exhaust.FinalFlag(ExhaustSonic);
    Text("EdCrit", inletMark ? "Inlet port sonic" : "Inlet port sub-sonic");
    Text("EdCret", exhaustMark ? "Exhaust port sonic" : "Exhaust port sub-sonic");
}

TEndResult TPCalcUnit::SimulateEnd(double pStart, double filmStart)
{
    RevolutionConstants();
    TCylinderEnd& e = ends_[EndSel];
    e.SetUi(ui_);
    const TEndResult res = e.Simulate(pStart, filmStart);
    FinishEnd(e);
    return res;
}

void TPCalcUnit::ReadValveFile()
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(plat::JoinPath(folder_, "valve.bin").c_str(), "rb"),
                                                     &std::fclose);
    if (!f) {
        ui_.MessageBox("Can't open valve data file", "Warning !", plat::Buttons::Ok);
        throw plat::EAbort("Can't open valve data file");
    }
    // One block read; a short file fills only the values it holds, the rest
    // keep what they held.
    std::uint8_t bytes[ValveValues * 8];
    const std::size_t got = std::fread(bytes, 8, ValveValues, f.get());
    for (std::size_t i = 0; i < got; ++i) {
        std::uint64_t u = 0;
        for (int b = 0; b < 8; ++b)
            u |= static_cast<std::uint64_t>(bytes[i * 8 + b]) << (8 * b);
        Travel[i] = std::bit_cast<double>(u);
    }
    f.reset();

    for (int i = 0; i < TravelValues; ++i)
        Travel[i] = fp::Chk(Travel[i] * InchToMetre);
    MakeBackTravel();
    for (int i = 0; i < 8; ++i)
        Events[i] = Travel[182 + i] * 0.01;
}

// The first travel value's dead centre belongs to the end simulated as the
// front end. For an inside-admission gear that is the front end of the
// cylinder, whose events come first in the file; for an outside-admission
// gear it is the back end, so the two sets of events change places.
void TPCalcUnit::PairEvents()
{
    const double* first = admission_ == TAdmission::Inside ? &Events[0] : &Events[4];
    const double* second = admission_ == TAdmission::Inside ? &Events[4] : &Events[0];
    for (int end = 0; end < 2; ++end) {
        const double* e = end == Front ? first : second;
        Marks[end].Compression = e[0];
        Marks[end].Admission = e[1];
        Marks[end].CutOff = e[2];
        Marks[end].Exhaust = e[3];
    }
}

void TPCalcUnit::SetEngineInputs(const shed::PrenmoorEngine& e)
{
    EngineName = shed::NameText(e.Name);
    Loco = e.Loco;
    Nc = e.Nc;
    Lap = e.Lap * InchToMetre;
    Lead = e.Lead * InchToMetre;
    Lex = e.Lex * InchToMetre;
    Pw = e.Pw * InchToMetre;
    Perim = e.Perim * InchToMetre;
    Cd = e.Cd;
    Xicv = e.Xicv;
    N = e.N;
    M = e.M;
    CS = e.CS;
    P0 = PsigToMPa(e.Po);
    SteamTemp = e.Suptemp;
    Dp = e.Dp * InchToMetre;
    Stroke = e.Stroke * InchToMetre;
    // The blast orifice belongs to a locomotive; a stationary engine exhausts
    // through an unrestricted orifice and never reads the blast coefficient.
    Db = Loco != 0 ? fp::Chk(fp::Sqrt(Cb(), ui_) * e.Db * InchToMetre) : 0.0;
    Wdia = e.Wdia * InchToMetre;
    Pex = PsigToMPa(e.Pex);
    if (Loco != 0)
        Mph = Speed;
    else
        Rpm = Speed;
}

void TPCalcUnit::ShowRunHeader()
{
    display_->Show();
    Text("LbEngName", EngineName);
    Text("LblSpeed", Loco != 0 ? "mph" : "rpm");
}

void TPCalcUnit::ChestSteamState()
{
    {
        TStmData table(ui_, plat::JoinPath(folder_, "BINPSTM.BIN"));
        table.Lookup(ChestState, 1, P0);
    }
    const double p = P0;
    const double ts = ChestState.v[7];
    const double hg = ChestState.v[3];
    const double t = SteamTemp;
    const double d = t - ts;
    Tsat = ts;
    H0 = fp::Chk(hg + (0.0263 - 0.001521 * p + 0.009464 * (p * p)) + (2.111 + 0.46 * p - 0.0205 * (p * p)) * d -
                 (1.112 + 1.589 * p + 0.134 * (p * p)) * 0.001 * (d * d) +
                 (3.503 + 1.878 * p + 0.757 * (p * p)) * 1e-6 * (d * d * d));
    V0 = fp::Div(((4.521 - 0.2493 * p + 0.02143 * (p * p)) + (1.2175 + 1.38 * p) * 0.001 * d -
                  (3.183 + 3.543 * p) * 1e-6 * (d * d)) *
                     0.0001 * (t + 273.15),
                 p);
    Hf = ChestState.v[2];
}

void TPCalcUnit::MakeBackTravel()
{
    for (int i = 0; i <= 90; ++i) {
        BackTravel[i] = -Travel[i + 90];
        BackTravel[i + 90] = -Travel[i];
    }
    BackTravel[181] = 0;
}

void TPCalcUnit::RevolutionConstants()
{
    const double kp = fp::Div(Perim * Cd * Lap * 4, Pi * (Dp * Dp));
    const double c0 = fp::Sqrt(1.3 * P0 * 1e6 * V0, ui_);
    double omegaS;
    if (Loco != 0)
        omegaS = fp::Div(Stroke * Mph, Wdia) * 0.285;
    else
        omegaS = Stroke * Rpm * 0.03333333333333333;
    Kf = fp::Div(kp * c0, omegaS);
    AtmRatio = Loco != 0 ? fp::Div(0.1013, P0) : fp::Div(Pex, P0);

    if (Loco != 0)
        Omega = fp::Div(0.894 * Mph, Wdia);
    else
        Omega = Rpm * (2 * Pi) / 60;
    Latent = (H0 - Hf) * 1000;
    const double chi = Marks[Front].CutOff;
    const double wall = fp::Div((chi + Xicv) * 4 * Stroke, Dp) + 2;
    Kc = fp::Div(fp::Div(wall * fp::Div(0.68, Latent) * V0, Stroke), Omega);
}

double TPCalcUnit::BlastPipe()
{
    const double hx = fp::Div(P0 * Wbar * 1000 * V0, Mbar);
    const double he = H0 - hx;
    // A stationary engine exhausts through an unrestricted orifice: no
    // orifice ratio, so the back pressure is the exhaust pressure.
    const double kb = Loco != 0 ? fp::Div(Cd * Perim * Lap * Nc * 4, Pi * (Db * Db)) : 0.0;
    const double q = fp::Div(fp::Div(fp::Sqrt(1.3 * 1e6 * P0 * V0, ui_) * Mbar, V0), Kf) * kb;
    const double pv = (0.2976 * he - 550.6 - 0.00001062 * (he * he)) * 1000;
    const double pa = AtmRatio * P0 * 1e6;
    const double a = fp::Div(0.11538461538461539 * (q * q) * pv, pa * pa);
    const double r = fp::Pow(fp::Sqrt(a + 0.25, ui_) + 0.5, 4.333333333333334, ui_);
    double pb = r * AtmRatio * P0;
    if (fp::Ge(r, 1.832)) {
        pb = fp::Chk(fp::Sqrt(pv, ui_) * 1.5 * q * 1e-6);
        Text("EdSonic", "Sonic Blast");
    } else {
        Text("EdSonic", "Sub-sonic Blast");
    }
    BackRatio = fp::Div(pb, P0);
    return pb;
}

void TPCalcUnit::ShowFigures()
{
    Text("R_Stcons", Fmt(Stcons));
    if (AdmissionRatio >= 1) {
        StconsMod = 0;
        Text("LbStmV", "");
    } else {
        StconsMod = fp::Div(Stcons, AdmissionRatio);
        Text("LbStmV", Fmt(StconsMod));
    }
    Text("R_Ihp", Fmt(Ihp));
    Text("R_Effy", Fmt(Effy));
    Text("R_Bpress", Fmt(BlastPsig));
    Text("R_Mep", Fmt(Mep));
    Text("R_Teff", Loco != 0 ? Fmt(Teff) : std::string());
    Text("R_MepF", Fmt(Work[Front]));
    Text("R_MepB", Fmt(Work[Back]));
    Text("R_StmF", Fmt(Steam[Front]));
    Text("R_StmB", Fmt(Steam[Back]));
}

void TPCalcUnit::WriteResultRows()
{
    if (files_ == nullptr)
        return;
    TResultRow row;
    row.CutOff = Marks[Front].CutOff * 100;
    row.Speed = Speed;
    row.SteamCons = Stcons;
    row.SteamConsMod = StconsMod;
    row.Ihp = Ihp;
    row.BackPsig = BlastPsig;
    row.TractiveEffort = Loco != 0 ? Teff : 0.0;
    row.Mep = Mep;
    row.Efficiency = Effy;
    row.Cover = TcoverRun;
    files_->AppendResult(ResultRowText(row));
    for (int j = 0; j < 360; ++j) {
        const THistoryRecord& r = History[Back][j];
        files_->AppendDetail(DetailRowText(j, r.Film, r.DelT, r.X, r.Cond, r.P, TcoverRun));
    }
    files_->Flush();
}

void TPCalcUnit::DrawIndicatorCard()
{
    TCardData card;
    card.AtmosRatio = AtmRatio;
    card.Front = Marks[Front];
    card.Back = Marks[Back];
    TValvePlotData valve;
    valve.FrontAdmission = Marks[Front].Admission;
    valve.BackAdmission = Marks[Back].Admission;
    valve.AtmosRatio = AtmRatio;
    TFilmPlotData film;
    for (int j = 1; j < 360; ++j) {
        const THistoryRecord& f = History[Front][j];
        const THistoryRecord& b = History[Back][j];
        card.FrontX[j] = valve.FrontX[j] = film.FrontX[j] = f.X;
        card.FrontP[j] = valve.FrontP[j] = f.P;
        card.BackX[j] = valve.BackX[j] = film.BackX[j] = b.X;
        card.BackP[j] = valve.BackP[j] = b.P;
        film.FrontFilmMm[j] = f.Film * 1000;
        film.BackFilmMm[j] = b.Film * 1000;
    }
    display_->DrawIndicatorCard(card);
    display_->SetValvePlot(valve);
    display_->SetFilmPlot(film);
}

// ===========================================================================
// One cylinder end

namespace {

// fp::Pow and fp::Div for the inner loop: the same checks and the same
// results, with a single test on the common path (and pow without errno).
inline double Pow(double x, double y, plat::IUserInterface& ui)
{
    if (x > 0 && std::isfinite(y)) [[likely]]
        return fp::Chk(fp::RawPow(x, y));
    return fp::Pow(x, y, ui);
}

inline double Div(double a, double b)
{
    const double q = a / b;
    if (std::isfinite(q)) [[likely]]
        return q; // finite operands and a finite quotient: nothing to report
    return fp::Div(a, b);
}

} // namespace

TCylinderEnd::TCylinderEnd(TPCalcUnit& calc, int end, plat::IUserInterface& ui)
    : c_(calc), end_(end), ui_(&ui), hist_(calc.History[end])
{
}

void TCylinderEnd::PistonPosition(double theta, double& x, double& dx) const
{
    PistonTerms(std::sin(theta), std::cos(theta), x, dx);
}

void TCylinderEnd::PistonTerms(double s, double c, double& x, double& dx) const
{
    const double l = c_.CS;
    const double r = fp::Sqrt(l * l - s * s / 4, *ui_);
    const double sc = Div(s * c, 4 * r);
    if (end_ == TPCalcUnit::Front) {
        x = (l + 0.5) - r - 0.5 * c;
        dx = sc + 0.5 * s;
    } else {
        x = r + (0.5 - l) - 0.5 * c;
        dx = 0.5 * s - sc;
    }
}

void TCylinderEnd::PortOpenings(double theta, double& as, double& ae) const
{
    const double u = theta * 90 / Pi;
    int i = static_cast<int>(u);
    if (i < 0)
        i = 0; // never below the first value or past the last interval
    if (i > 180)
        i = 180;
    const double f = u - i;
    const double* table = end_ == TPCalcUnit::Front ? c_.Travel : c_.BackTravel;
    const double t = table[i] + f * (table[i + 1] - table[i]);
    const double cap = Div(c_.Pw, c_.Lap);
    as = Div(t - c_.Lap, c_.Lap);
    if (fp::Gt(as, cap))
        as = cap;
    ae = Div(-(t + c_.Lex), c_.Lap);
    if (fp::Gt(ae, cap))
        ae = cap;
}

// The terms of the flow functions that depend on the indices alone, made
// afresh whenever an index changes. Each is the same expression the flow
// functions would evaluate, so keeping it changes no figure.
void TCylinderEnd::MakeIndexTerms()
{
    const double n = c_.N, m = c_.M;
    idxN_ = idxM_ = fp::NaN; // half-made terms are never used
    inlet_.rc = Pow(Div(2, n + 1), Div(n, n - 1), *ui_);
    inlet_.e1 = Div(2, n);
    inlet_.e2 = Div(n + 1, n);
    inlet_.eCrit = Div((Pow(inlet_.rc, inlet_.e1, *ui_) - Pow(inlet_.rc, inlet_.e2, *ui_)) * 2, n - 1);
    exhaust_.rc = Pow(Div(2, m + 1), Div(m, m - 1), *ui_);
    exhaust_.e1 = Div(2, m);
    exhaust_.e2 = Div(m + 1, m);
    exhaustDen_ = n * (m - 1);
    exhaust_.eCrit = Div(
        (Pow(exhaust_.rc, exhaust_.e1, *ui_) - Pow(exhaust_.rc, exhaust_.e2, *ui_)) * 2 * m, exhaustDen_);
    exhaustPExp_ = Div(n - 1, 2 * n);
    idxN_ = n;
    idxM_ = m;
}

double TCylinderEnd::InletFlowFunction(double p)
{
    IndexTerms();
    const double n = c_.N;
    double e;
    if (fp::Ge(p, inlet_.rc)) {
        Inlet.flag = 0;
        e = Div((Pow(p, inlet_.e1, *ui_) - Pow(p, inlet_.e2, *ui_)) * 2, n - 1);
    } else {
        Inlet.flag = 1; // choked: the flow function at the critical ratio
        e = inlet_.eCrit;
    }
    Inlet.evaluated = true;
    const double s = e >= 0 ? 1.0 : -1.0;
    return Div(s * std::sqrt(std::fabs(e)), p);
}

double TCylinderEnd::ExhaustFlowFunction(double p)
{
    IndexTerms();
    const double m = c_.M;
    const double rb = Div(c_.BackRatio, p);
    double e;
    if (fp::Ge(rb, exhaust_.rc)) {
        Exhaust.flag = 0;
        e = Div((Pow(rb, exhaust_.e1, *ui_) - Pow(rb, exhaust_.e2, *ui_)) * 2 * m, exhaustDen_);
    } else {
        Exhaust.flag = 1;
        e = exhaust_.eCrit;
    }
    Exhaust.evaluated = true;
    const double s = e >= 0 ? 1.0 : -1.0;
    return s * std::sqrt(std::fabs(e)) * Pow(p, exhaustPExp_, *ui_);
}

void TCylinderEnd::StepCondensation(double p, double film)
{
    const double pbar = p * c_.P0 * 10;
    const double ts = 104.87 * Pow(0.94911, Div(1, pbar), *ui_) * Pow(pbar, 0.23647, *ui_);
    DelT = ts - c_.Tcover();
    Qc = Div(c_.Kc * DelT, Pow(p, Div(1, c_.N), *ui_));
    if (fp::Lt(film, 0))
        Qc = 0;
    Gf = Div(Div(0.68, c_.Latent) * 0.001 * DelT, c_.Omega);
}

// The integrator meets most crank angles several times within a sub-step
// (the stages of the half and full steps share their angles), so the piston
// and port values of the latest angles are kept.
const TCylinderEnd::TAngleTerms* TCylinderEnd::FindAngleTerms(double theta) const
{
    // Newest first: a repeated angle is nearly always one of the last few.
    // A forgotten entry holds not-a-number, which equals no angle.
    for (unsigned k = 1; k <= AngleCacheSize; ++k) {
        const TAngleTerms& t = angleCache_[(angleNext_ - k) & (AngleCacheSize - 1)];
        if (t.theta == theta)
            return &t;
    }
    return nullptr;
}

// Out of line: the integrator meets it only where an attempt's terms could
// not be made beforehand.
[[gnu::noinline]] const TCylinderEnd::TAngleTerms& TCylinderEnd::AngleTerms(double theta)
{
    if (const TAngleTerms* found = FindAngleTerms(theta))
        return *found;
    TAngleTerms& t = angleCache_[angleNext_ & (AngleCacheSize - 1)];
    ++angleNext_;
    t.theta = fp::NaN; // until it is complete
    PistonPosition(theta, t.x, t.dx);
    PortOpenings(theta, t.as, t.ae);
    t.theta = theta;
    return t;
}

// PistonTerms and PortOpenings for one angle, the same arithmetic in the same
// order, for an angle not yet met. Where either would show a box or raise a
// fault it gives up instead (false), so that the fault comes when, and if,
// the integration meets the angle.
bool TCylinderEnd::TryAngleTerms(double theta, double s, double c, TAngleTerms& t) const
{
    const double l = c_.CS;
    const double rr = l * l - s * s / 4;
    if (!(rr >= 0))
        return false;
    const double r = std::sqrt(rr);
    const double sc = s * c / (4 * r);
    if (!std::isfinite(sc))
        return false;
    if (end_ == TPCalcUnit::Front) {
        t.x = (l + 0.5) - r - 0.5 * c;
        t.dx = sc + 0.5 * s;
    } else {
        t.x = r + (0.5 - l) - 0.5 * c;
        t.dx = 0.5 * s - sc;
    }

    const double u = theta * 90 / Pi;
    int i = static_cast<int>(u);
    if (i < 0)
        i = 0;
    if (i > 180)
        i = 180;
    const double f = u - i;
    const double* table = end_ == TPCalcUnit::Front ? c_.Travel : c_.BackTravel;
    const double tr = table[i] + f * (table[i + 1] - table[i]);
    const double cap = c_.Pw / c_.Lap;
    double as = (tr - c_.Lap) / c_.Lap;
    double ae = -(tr + c_.Lex) / c_.Lap;
    if (!std::isfinite(cap) || !std::isfinite(as) || !std::isfinite(ae))
        return false;
    t.as = as > cap ? cap : as;
    t.ae = ae > cap ? cap : ae;
    t.theta = theta;
    return true;
}

// The piston and port terms of the angles of one attempt of AdaptiveStep
// from thetaSav with step h, each angle made by the same expression as where
// the attempt meets it. Sine and cosine raise nothing, and an angle whose
// terms would is left to be made when met, so making them early shows and
// abandons nothing earlier.
void TCylinderEnd::PrepareAngles(double thetaSav, double h, int from, int to)
{
    const double hh = 0.5 * h;
    const double mid = thetaSav + hh;
    const double angles[AttemptAngles] = {thetaSav + hh * 0.5, mid, mid + hh * 0.5, mid + hh, thetaSav + h};
    for (int k = from; k < to; ++k) {
        TAngleTerms& t = attempt_[k];
        if (k > 0 && angles[k] == angles[k - 1] && attempt_[k - 1].theta == angles[k]) {
            t = attempt_[k - 1]; // the same angle: the same terms
            continue;
        }
        t.theta = fp::NaN;
        if (!TryAngleTerms(angles[k], std::sin(angles[k]), std::cos(angles[k]), t))
            t.theta = fp::NaN;
    }
}

void TCylinderEnd::ForgetAngleTerms()
{
    for (TAngleTerms& t : angleCache_)
        t.theta = fp::NaN;
    for (TAngleTerms& t : attempt_)
        t.theta = fp::NaN;
}

void TCylinderEnd::CylinderDerivatives(double theta, const double* y, double* dydx)
{
    Derivatives(AngleTerms(theta), y, dydx);
}

// RawDerivativesPair repeats these equations and those of the two flow
// functions for two states at once; a change here belongs there too (a test
// runs both and compares every cell).
inline void TCylinderEnd::Derivatives(const TAngleTerms& at, const double* y, double* dydx)
{
    ++Evaluations;
    const double x = at.x, dx = at.dx, as = at.as, ae = at.ae;
    const double p = y[0];
    const double film = y[3];
    const double sink = Div(Qc, film + 1e-6);
    const double vol = c_.Xicv + x;
    if (ae > 0) {
        const double q = ExhaustFlowFunction(p) * c_.Kf * InvPi * ae;
        dydx[0] = Div(-(q + dx + sink) * c_.M * p, vol);
        dydx[2] = 0;
    } else if (as > 0) {
        const double q = InletFlowFunction(p) * c_.Kf * InvPi * as;
        dydx[0] = Div((q - dx - sink) * c_.N * p, vol);
        dydx[2] = fp::Chk(q * p);
    } else {
        dydx[0] = Div((-dx - sink) * c_.N * p, vol);
        dydx[2] = 0;
    }
    dydx[1] = p * dx;
    if (fp::Ge(film, 0) || DelT > 0)
        dydx[3] = Div(Gf, film + 1e-6);
    else
        dydx[3] = 0;
}

// The checked equations of Derivatives, for two states at once, in the same
// arithmetic; false where Derivatives (or a flow function) would raise.
bool TCylinderEnd::RawDerivativesPair(TLane& a, TLane& b) const
{
    enum { Closed, Exhaust, Inlet };
    TLane* lanes[2] = {&a, &b};
    bool ok = true;
    for (TLane* l : lanes) {
        const TAngleTerms& at = *l->at;
        l->p = l->y[0];
        l->film = l->y[3];
        l->sink = Qc / (l->film + 1e-6);
        ok = ok && std::isfinite(l->sink) && !std::isnan(l->film);
        *l->note = TFlowNote{};
        if (at.ae > 0) {
            l->kind = Exhaust;
            l->rb = c_.BackRatio / l->p;
            ok = ok && l->p > 0 && std::isfinite(l->rb) && l->rb > 0;
            l->sonic = !(l->rb >= exhaust_.rc);
        } else if (at.as > 0) {
            l->kind = Inlet;
            ok = ok && l->p > 0;
            l->sonic = !(l->p >= inlet_.rc);
        } else {
            l->kind = Closed;
        }
    }
    if (!ok)
        return false;
    // The powers of both states, one call after another.
    for (TLane* l : lanes) {
        if (l->kind == Exhaust) {
            if (!l->sonic) {
                l->p1 = fp::RawPow(l->rb, exhaust_.e1);
                l->p2 = fp::RawPow(l->rb, exhaust_.e2);
            }
            l->pc = fp::RawPow(l->p, exhaustPExp_);
        } else if (l->kind == Inlet && !l->sonic) {
            l->p1 = fp::RawPow(l->p, inlet_.e1);
            l->p2 = fp::RawPow(l->p, inlet_.e2);
        }
    }
    for (TLane* l : lanes) {
        const TAngleTerms& at = *l->at;
        const double x = at.x, dx = at.dx, as = at.as, ae = at.ae;
        const double p = l->p, film = l->film, sink = l->sink;
        const double vol = c_.Xicv + x;
        double* dydx = l->dydx;
        if (l->kind == Exhaust) {
            const double m = c_.M;
            double e;
            if (!l->sonic) {
                ok = ok && std::isfinite(l->p1) && std::isfinite(l->p2);
                e = (l->p1 - l->p2) * 2 * m / exhaustDen_;
                ok = ok && std::isfinite(e);
                l->note->exhaust = 0;
            } else {
                e = exhaust_.eCrit;
                l->note->exhaust = 1;
            }
            ok = ok && std::isfinite(l->pc);
            const double sg = e >= 0 ? 1.0 : -1.0;
            const double q = sg * std::sqrt(std::fabs(e)) * l->pc * c_.Kf * InvPi * ae;
            dydx[0] = -(q + dx + sink) * c_.M * p / vol;
            ok = ok && std::isfinite(dydx[0]);
            dydx[2] = 0;
        } else if (l->kind == Inlet) {
            const double n = c_.N;
            double e;
            if (!l->sonic) {
                ok = ok && std::isfinite(l->p1) && std::isfinite(l->p2);
                e = (l->p1 - l->p2) * 2 / (n - 1);
                ok = ok && std::isfinite(e);
                l->note->inlet = 0;
            } else {
                e = inlet_.eCrit;
                l->note->inlet = 1;
            }
            const double sg = e >= 0 ? 1.0 : -1.0;
            const double f = sg * std::sqrt(std::fabs(e)) / p;
            ok = ok && std::isfinite(f);
            const double q = f * c_.Kf * InvPi * as;
            dydx[0] = (q - dx - sink) * c_.N * p / vol;
            dydx[2] = q * p;
            ok = ok && std::isfinite(dydx[0]) && std::isfinite(dydx[2]);
        } else {
            dydx[0] = (-dx - sink) * c_.N * p / vol;
            ok = ok && std::isfinite(dydx[0]);
            dydx[2] = 0;
        }
        dydx[1] = p * dx;
        if (film >= 0 || DelT > 0) {
            dydx[3] = Gf / (film + 1e-6);
            ok = ok && std::isfinite(dydx[3]);
        } else {
            dydx[3] = 0;
        }
    }
    return ok;
}

// The three stages of Rk4At(ysav, dysav, thetaSav, h / 2) into yHalf and of
// Rk4At(ysav, dysav, thetaSav, h) into yWhole, side by side. notes[0..2] are
// the half step's evaluations, notes[3..5] the whole step's.
bool TCylinderEnd::PairedStages(const double* ysav, const double* dysav, double thetaSav, double h, double* yHalf,
                                double* yWhole, TFlowNote (&notes)[6], bool& rest)
{
    if (c_.N != idxN_ || c_.M != idxM_)
        return false; // the index terms are made where the first flow function meets them
    const double hs[2] = {0.5 * h, h};
    const TAngleTerms* mids[2] = {&attempt_[AtQuarter], &attempt_[AtMid]};
    const TAngleTerms* ends[2] = {&attempt_[AtMid], &attempt_[AtEnd]};
    double* youts[2] = {yHalf, yWhole};
    double dym[2][NVar], dyt[2][NVar], yt[2][NVar], hhs[2], h6s[2];
    for (int l = 0; l < 2; ++l) {
        hhs[l] = hs[l] * 0.5;
        h6s[l] = hs[l] / 6;
        if (!(mids[l]->theta == thetaSav + hhs[l]))
            return false;
    }
    TLane a, b;
    a.y = yt[0];
    b.y = yt[1];
    // One stage of both steps: the states in yt at the given angles.
    const auto stage = [&](const TAngleTerms* atA, const TAngleTerms* atB, double* dA, double* dB, int k) {
        a.at = atA, a.dydx = dA, a.note = &notes[k];
        b.at = atB, b.dydx = dB, b.note = &notes[3 + k];
        return RawDerivativesPair(a, b);
    };
    for (int l = 0; l < 2; ++l)
        for (int i = 0; i < NVar; ++i)
            yt[l][i] = ysav[i] + hhs[l] * dysav[i];
    if (!stage(mids[0], mids[1], dyt[0], dyt[1], 0))
        return false;
    PrepareAngles(thetaSav, h, AtThreeQuarter, AttemptAngles);
    rest = true;
    if (!(ends[0]->theta == thetaSav + hs[0] && ends[1]->theta == thetaSav + hs[1]))
        return false;
    for (int l = 0; l < 2; ++l)
        for (int i = 0; i < NVar; ++i)
            yt[l][i] = ysav[i] + hhs[l] * dyt[l][i];
    if (!stage(mids[0], mids[1], dym[0], dym[1], 1))
        return false;
    for (int l = 0; l < 2; ++l)
        for (int i = 0; i < NVar; ++i) {
            yt[l][i] = ysav[i] + hs[l] * dym[l][i];
            dym[l][i] += dyt[l][i];
        }
    if (!stage(ends[0], ends[1], dyt[0], dyt[1], 2))
        return false;
    for (int l = 0; l < 2; ++l)
        for (int i = 0; i < NVar; ++i)
            youts[l][i] = ysav[i] + h6s[l] * (dysav[i] + dyt[l][i] + 2 * dym[l][i]);
    return true;
}

void TCylinderEnd::Apply(const TFlowNote& note)
{
    if (note.inlet >= 0) {
        Inlet.flag = note.inlet;
        Inlet.evaluated = true;
    }
    if (note.exhaust >= 0) {
        Exhaust.flag = note.exhaust;
        Exhaust.evaluated = true;
    }
}

TEndResult TCylinderEnd::Simulate(double pStart, double filmStart)
{
    ForgetAngleTerms(); // the valve travel or the dimensions may have changed
    THistoryRecord* hist = hist_;

    double y[NVar] = {pStart, 0, 1.0, filmStart};
    double theta = 0;
    const double dTheta = StepAngle;
    hist[0] = THistoryRecord{0, pStart, 0, 0, 0, 0};
    Inlet = TSonicTrack{};
    Exhaust = TSonicTrack{};
    const auto track = [](TSonicTrack& t) {
        if (!t.evaluated)
            t.inheritedSeen = true;
        else if (t.flag != 0)
            t.ownMark = true;
    };

    for (int k = 1; k <= 360; ++k) {
        CrankStep = k;
        StepCondensation(y[0], y[3]);
        hist[k].DelT = DelT;
        hist[k].Cond = Qc;
        if (!Integrate(y, theta, theta + dTheta, 1e-7, 0.01, 0))
            ++GaveUpDegrees;
        // The last sub-step nearly always ended on this angle.
        double x, dx;
        if (attempt_[AtEnd].theta == theta + dTheta) {
            x = attempt_[AtEnd].x;
            dx = attempt_[AtEnd].dx;
        } else if (const TAngleTerms* t = FindAngleTerms(theta + dTheta)) {
            x = t->x;
            dx = t->dx;
        } else {
            PistonPosition(theta + dTheta, x, dx);
        }
        hist[k].X = x;
        hist[k].P = y[0];
        hist[k].Steam = y[2] - 1;
        hist[k].Film = y[3];
        theta = theta + dTheta;
        track(Inlet);
        track(Exhaust);
    }
    return {y[0], y[3], y[1], y[2] - 1};
}

// ---------------------------------------------------------------------------
// Integrator: classical step doubling with local extrapolation.

bool TCylinderEnd::Integrate(double* ystart, double theta1, double theta2, double tolerance, double h1, double hmin)
{
    (void)hmin; // the least step is not enforced
    double y[NVar], dydx[NVar], scale[NVar];
    for (int i = 0; i < NVar; ++i)
        y[i] = ystart[i];
    double theta = theta1;
    double h = theta2 - theta1 >= 0 ? std::fabs(h1) : -std::fabs(h1);
    for (int n = 0; n < 10000; ++n) {
        // The step starts where the last attempt ended, nearly always.
        Derivatives(TermsAt(attempt_[AtEnd], theta), y, dydx);
        for (int i = 0; i < NVar; ++i)
            scale[i] = std::fabs(y[i]) + std::fabs(dydx[i] * h) + 1e-30;
        if (fp::Gt((theta + h - theta2) * (theta + h - theta1), 0))
            h = theta2 - theta;
        double hdid, hnext;
        AdaptiveStep(y, dydx, theta, h, tolerance, scale, hdid, hnext);
        if (fp::Ge((theta - theta2) * (theta2 - theta1), 0)) {
            for (int i = 0; i < NVar; ++i)
                ystart[i] = y[i];
            return true;
        }
        h = hnext;
    }
    return false;
}

[[gnu::flatten]] void TCylinderEnd::AdaptiveStep(double* y, double* dydx, double& theta, double htry, double tolerance,
                                const double* scale, double& hdid, double& hnext)
{
    const double thetaSav = theta;
    double ysav[NVar], dysav[NVar], ytemp[NVar];
    for (int i = 0; i < NVar; ++i) {
        ysav[i] = y[i];
        dysav[i] = dydx[i];
    }
    double h = htry;
    for (;;) {
        const double hh = 0.5 * h;
        // The first stage's angles first; the others are made while the
        // first stage's arithmetic is under way.
        PrepareAngles(thetaSav, h, AtQuarter, AtThreeQuarter);
        TFlowNote notes[6];
        double ywhole[NVar];
        bool rest = false; // the other angles made
        if (sideBySide_ && PairedStages(ysav, dysav, thetaSav, h, ytemp, ywhole, notes, rest)) {
            // As if the first half step had been made on its own ...
            Evaluations += 3;
            for (int k = 0; k < 3; ++k)
                Apply(notes[k]);
            theta = thetaSav + hh;
            Derivatives(TermsAt(attempt_[AtMid], theta), ytemp, dydx);
            Rk4At(ytemp, dydx, theta, hh, y, attempt_[AtThreeQuarter], attempt_[AtHalfEnd]);
            theta = thetaSav + h;
            // ... and the whole step after the second half step.
            Evaluations += 3;
            for (int k = 3; k < 6; ++k)
                Apply(notes[k]);
            for (int i = 0; i < NVar; ++i)
                ytemp[i] = ywhole[i];
        } else {
            if (!rest)
                PrepareAngles(thetaSav, h, AtThreeQuarter, AttemptAngles);
            Rk4At(ysav, dysav, thetaSav, hh, ytemp, attempt_[AtQuarter], attempt_[AtMid]);
            theta = thetaSav + hh;
            Derivatives(TermsAt(attempt_[AtMid], theta), ytemp, dydx);
            Rk4At(ytemp, dydx, theta, hh, y, attempt_[AtThreeQuarter], attempt_[AtHalfEnd]);
            theta = thetaSav + h;
            Rk4At(ysav, dysav, thetaSav, h, ytemp, attempt_[AtMid], attempt_[AtEnd]);
        }
        double errmax = 0;
        for (int i = 0; i < NVar; ++i) {
            ytemp[i] = y[i] - ytemp[i];
            const double temp = std::fabs(Div(ytemp[i], scale[i]));
            if (fp::Lt(errmax, temp))
                errmax = temp;
        }
        errmax = Div(errmax, tolerance);
        if (fp::Le(errmax, 1.0)) {
            hdid = h;
            hnext = errmax > 0.0006 ? 0.9 * h * Pow(errmax, -0.2, *ui_) : 4 * h;
            break;
        }
        h = 0.9 * h * Pow(errmax, -0.25, *ui_);
    }
    for (int i = 0; i < NVar; ++i)
        y[i] = fp::Chk(y[i] + ytemp[i] * 0.06666666);
}

void TCylinderEnd::Rk4Step(const double* y, const double* dydx, double theta, double h, double* yout)
{
    const TAngleTerms none; // each angle's terms are made when first met
    Rk4At(y, dydx, theta, h, yout, none, none);
}

inline void TCylinderEnd::Rk4At(const double* y, const double* dydx, double theta, double h, double* yout,
                                const TAngleTerms& midTerms, const TAngleTerms& endTerms)
{
    double dym[NVar], dyt[NVar], yt[NVar];
    const double hh = h * 0.5;
    const double h6 = h / 6;
    const double xh = theta + hh;
    for (int i = 0; i < NVar; ++i)
        yt[i] = y[i] + hh * dydx[i];
    Derivatives(TermsAt(midTerms, xh), yt, dyt);
    for (int i = 0; i < NVar; ++i)
        yt[i] = y[i] + hh * dyt[i];
    Derivatives(TermsAt(midTerms, xh), yt, dym);
    for (int i = 0; i < NVar; ++i) {
        yt[i] = y[i] + h * dym[i];
        dym[i] += dyt[i];
    }
    Derivatives(TermsAt(endTerms, theta + h), yt, dyt);
    for (int i = 0; i < NVar; ++i)
        yout[i] = y[i] + h6 * (dydx[i] + dyt[i] + 2 * dym[i]);
}

} // namespace prenmoor
