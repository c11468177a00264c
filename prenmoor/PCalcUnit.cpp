#include "PCalcUnit.h"

#include "FloatMath.h"
#include "NumFmt.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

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

std::string JoinPath(const std::string& folder, const char* name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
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

} // namespace

TPCalcUnit::TPCalcUnit(plat::IUserInterface& ui) : ui_(ui), display_(&NullDisplay()) {}

void TPCalcUnit::SetDisplay(IPerformanceDisplay* display) { display_ = display != nullptr ? display : &NullDisplay(); }
void TPCalcUnit::SetResultFiles(TResultFiles* files) { files_ = files; }
void TPCalcUnit::SetFormValues(const TFormValues* values) { form_ = values; }
void TPCalcUnit::SetFolder(const std::string& folder) { folder_ = folder; }

void TPCalcUnit::Text(const char* control, const std::string& text) { display_->SetText(control, text); }

std::string TPCalcUnit::Fmt(double v) const { return plat::FormatGeneral(v, 3, decimalSeparator_); }

// ---------------------------------------------------------------------------
// The run

void TPCalcUnit::RunPerformance(const shed::PrenmoorEngine& engine, double speed)
{
    Evaluations = 0;
    GaveUpDegrees = 0;
    Iterations = 0;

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

        for (int end : {Back, Front}) {
            EndSel = end;
            const TEndResult res = SimulateEnd(StartP[end], StartFilm[end]);
            StartP[end] = res.P;
            StartFilm[end] = res.Film;
            Work[end] = res.Work;
            Steam[end] = res.Steam;
        }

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

void TPCalcUnit::ReadValveFile()
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(JoinPath(folder_, "valve.bin").c_str(), "rb"),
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
    Db = Loco != 0 ? fp::Sqrt(Cb(), ui_) * e.Db * InchToMetre : 0.0;
    fp::Chk(Db);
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
        TStmData table(ui_, JoinPath(folder_, "BINPSTM.BIN"));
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

// ---------------------------------------------------------------------------
// Flow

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

double TPCalcUnit::InletFlowFunction(double p)
{
    if (N != rcN_) { // the critical ratio depends on the index only
        inletRc_ = fp::Pow(fp::Div(2, N + 1), fp::Div(N, N - 1), ui_);
        rcN_ = N;
    }
    const double rc = inletRc_;
    double r;
    if (fp::Ge(p, rc)) {
        r = p;
        InletSonic = 0;
    } else {
        r = rc;
        InletSonic = 1;
    }
    const double e = fp::Div((fp::Pow(r, fp::Div(2, N), ui_) - fp::Pow(r, fp::Div(N + 1, N), ui_)) * 2, N - 1);
    const double s = e >= 0 ? 1.0 : -1.0;
    return fp::Div(s * std::sqrt(std::fabs(e)), p);
}

double TPCalcUnit::ExhaustFlowFunction(double p)
{
    if (M != rcM_) {
        exhaustRc_ = fp::Pow(fp::Div(2, M + 1), fp::Div(M, M - 1), ui_);
        rcM_ = M;
    }
    const double rc = exhaustRc_;
    const double rb = fp::Div(BackRatio, p);
    double r;
    if (fp::Ge(rb, rc)) {
        r = rb;
        ExhaustSonic = 0;
    } else {
        r = rc;
        ExhaustSonic = 1;
    }
    const double e =
        fp::Div((fp::Pow(r, fp::Div(2, M), ui_) - fp::Pow(r, fp::Div(M + 1, M), ui_)) * 2 * M, N * (M - 1));
    const double s = e >= 0 ? 1.0 : -1.0;
    return s * std::sqrt(std::fabs(e)) * fp::Pow(p, fp::Div(N - 1, 2 * N), ui_);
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

// ---------------------------------------------------------------------------
// Cylinder end

void TPCalcUnit::PistonPosition(double theta, double& x, double& dx)
{
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    const double r = fp::Sqrt(CS * CS - s * s / 4, ui_);
    const double sc = fp::Div(s * c, 4 * r);
    if (EndSel == Front) {
        x = (CS + 0.5) - r - 0.5 * c;
        dx = sc + 0.5 * s;
    } else {
        x = r + (0.5 - CS) - 0.5 * c;
        dx = 0.5 * s - sc;
    }
}

void TPCalcUnit::PortOpenings(double theta, double& as, double& ae)
{
    const double u = theta * 90 / Pi;
    int i = static_cast<int>(u);
    if (i < 0)
        i = 0; // never below the first value or past the last interval
    if (i > 180)
        i = 180;
    const double f = u - i;
    const double* table = EndSel == Front ? Travel : BackTravel;
    const double t = table[i] + f * (table[i + 1] - table[i]);
    const double cap = fp::Div(Pw, Lap);
    as = fp::Div(t - Lap, Lap);
    if (fp::Gt(as, cap))
        as = cap;
    ae = fp::Div(-(t + Lex), Lap);
    if (fp::Gt(ae, cap))
        ae = cap;
}

void TPCalcUnit::StepCondensation(double p, double film)
{
    const double pbar = p * P0 * 10;
    const double ts = 104.87 * fp::Pow(0.94911, fp::Div(1, pbar), ui_) * fp::Pow(pbar, 0.23647, ui_);
    DelT = ts - Tcover();
    Qc = fp::Div(Kc * DelT, fp::Pow(p, fp::Div(1, N), ui_));
    if (fp::Lt(film, 0))
        Qc = 0;
    Gf = fp::Div(fp::Div(0.68, Latent) * 0.001 * DelT, Omega);
}

void TPCalcUnit::CylinderDerivatives(double theta, const double* y, double* dydx)
{
    ++Evaluations;
    double x, dx, as, ae;
    PistonPosition(theta, x, dx);
    PortOpenings(theta, as, ae);
    const double p = y[0];
    const double film = y[3];
    const double sink = fp::Div(Qc, film + 1e-6);
    const double vol = Xicv + x;
    if (ae > 0) {
        const double q = ExhaustFlowFunction(p) * Kf * InvPi * ae;
        dydx[0] = fp::Div(-(q + dx + sink) * M * p, vol);
        dydx[2] = 0;
    } else if (as > 0) {
        const double q = InletFlowFunction(p) * Kf * InvPi * as;
        dydx[0] = fp::Div((q - dx - sink) * N * p, vol);
        dydx[2] = fp::Chk(q * p);
    } else {
        dydx[0] = fp::Div((-dx - sink) * N * p, vol);
        dydx[2] = 0;
    }
    dydx[1] = p * dx;
    if (fp::Ge(film, 0) || DelT > 0)
        dydx[3] = fp::Div(Gf, film + 1e-6);
    else
        dydx[3] = 0;
}

TEndResult TPCalcUnit::SimulateEnd(double pStart, double filmStart)
{
    RevolutionConstants();
    THistoryRecord* hist = History[EndSel];

    double y[NVar] = {pStart, 0, 1.0, filmStart};
    double theta = 0;
    const double dTheta = StepAngle;
    hist[0].X = 0;
    hist[0].P = pStart;
    hist[0].Steam = 0;
    hist[0].Film = 0;
    hist[0].Cond = 0;
    hist[0].DelT = 0;
    bool inletMark = false;
    bool exhaustMark = false;

    for (int k = 1; k <= 360; ++k) {
        CrankStep = k;
        StepCondensation(y[0], y[3]);
        hist[k].DelT = DelT;
        hist[k].Cond = Qc;
        if (!Integrate(y, theta, theta + dTheta, 1e-7, 0.01, 0))
            ++GaveUpDegrees;
        double x, dx;
        PistonPosition(theta + dTheta, x, dx);
        hist[k].X = x;
        hist[k].P = y[0];
        hist[k].Steam = y[2] - 1;
        hist[k].Film = y[3];
        theta = theta + dTheta;
        if (InletSonic != 0)
            inletMark = true;
        if (ExhaustSonic != 0)
            exhaustMark = true;
    }

    Text("EdCrit", inletMark ? "Inlet port sonic" : "Inlet port sub-sonic");
    Text("EdCret", exhaustMark ? "Exhaust port sonic" : "Exhaust port sub-sonic");
    FinalP = y[0];
    FinalFilm = y[3];
    return {y[0], y[3], y[1], y[2] - 1};
}

// ---------------------------------------------------------------------------
// Integrator: classical step doubling with local extrapolation.

bool TPCalcUnit::Integrate(double* ystart, double theta1, double theta2, double tolerance, double h1, double hmin)
{
    (void)hmin; // the least step is not enforced
    double y[NVar], dydx[NVar], scale[NVar];
    for (int i = 0; i < NVar; ++i)
        y[i] = ystart[i];
    double theta = theta1;
    double h = theta2 - theta1 >= 0 ? std::fabs(h1) : -std::fabs(h1);
    for (int n = 0; n < 10000; ++n) {
        CylinderDerivatives(theta, y, dydx);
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

void TPCalcUnit::AdaptiveStep(double* y, double* dydx, double& theta, double htry, double tolerance,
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
        Rk4Step(ysav, dysav, thetaSav, hh, ytemp);
        theta = thetaSav + hh;
        CylinderDerivatives(theta, ytemp, dydx);
        Rk4Step(ytemp, dydx, theta, hh, y);
        theta = thetaSav + h;
        Rk4Step(ysav, dysav, thetaSav, h, ytemp);
        double errmax = 0;
        for (int i = 0; i < NVar; ++i) {
            ytemp[i] = y[i] - ytemp[i];
            const double temp = std::fabs(fp::Div(ytemp[i], scale[i]));
            if (fp::Lt(errmax, temp))
                errmax = temp;
        }
        errmax = fp::Div(errmax, tolerance);
        if (fp::Le(errmax, 1.0)) {
            hdid = h;
            hnext = errmax > 0.0006 ? 0.9 * h * fp::Pow(errmax, -0.2, ui_) : 4 * h;
            break;
        }
        h = 0.9 * h * fp::Pow(errmax, -0.25, ui_);
    }
    for (int i = 0; i < NVar; ++i)
        y[i] = fp::Chk(y[i] + ytemp[i] * 0.06666666);
}

void TPCalcUnit::Rk4Step(const double* y, const double* dydx, double theta, double h, double* yout)
{
    double dym[NVar], dyt[NVar], yt[NVar];
    const double hh = h * 0.5;
    const double h6 = h / 6;
    const double xh = theta + hh;
    for (int i = 0; i < NVar; ++i)
        yt[i] = y[i] + hh * dydx[i];
    CylinderDerivatives(xh, yt, dyt);
    for (int i = 0; i < NVar; ++i)
        yt[i] = y[i] + hh * dyt[i];
    CylinderDerivatives(xh, yt, dym);
    for (int i = 0; i < NVar; ++i) {
        yt[i] = y[i] + h * dym[i];
        dym[i] += dyt[i];
    }
    CylinderDerivatives(theta + h, yt, dyt);
    for (int i = 0; i < NVar; ++i)
        yout[i] = y[i] + h6 * (dydx[i] + dyt[i] + 2 * dym[i]);
}

// ---------------------------------------------------------------------------
// Display, files, plots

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

} // namespace prenmoor
