#include "RunSession.h"

#include "EngineFields.h"
#include "JsonText.h"
#include "NumFmt.h"
#include "RunNumbers.h"

#include <cmath>
#include <limits>

namespace prenmoor {

std::string TRunOutcome::Text(const std::string& control) const
{
    for (auto it = Texts.rbegin(); it != Texts.rend(); ++it)
        if (it->first == control)
            return it->second;
    return {};
}

// The display texts of a run: what the run reports as it goes, and its
// figures at the end, each number with 3 significant digits. Every text goes
// into the outcome; the display is given them only when the run has ended
// well (Publish), so that a run that fails half-way leaves on the display
// what the run before left there, never its own cut-offs and flow words
// beside the earlier figures.
class TRunSession::Shown : public IRunProgress {
public:
    Shown(IPerformanceDisplay* display, TRunOutcome& out, char sep) : display_(display), out_(out), sep_(sep) {}

    void Text(const char* control, const std::string& text) { out_.Texts.emplace_back(control, text); }
    std::string Fmt(double v) const { return plat::FormatGeneral(v, 3, sep_); }

    void CutOffs(double front, double back) override
    {
        Text("EdCutoff", Fmt(front));
        Text("LbBackCo", Fmt(back));
    }
    void Busy(bool busy) override
    {
        if (display_ != nullptr)
            display_->SetBusy(busy);
    }
    void Started(const std::string& engineName, bool loco) override
    {
        if (display_ != nullptr)
            display_->Show();
        Text("LbEngName", engineName);
        Text("LblSpeed", loco ? "mph" : "rpm");
    }
    void PortFlow(bool inletSonic, bool exhaustSonic) override
    {
        Text("EdCrit", inletSonic ? "Inlet port sonic" : "Inlet port sub-sonic");
        Text("EdCret", exhaustSonic ? "Exhaust port sonic" : "Exhaust port sub-sonic");
    }
    void Blast(bool sonic) override { Text("EdSonic", sonic ? "Sonic Blast" : "Sub-sonic Blast"); }

    // The figures of the finished run.
    void Figures(const TPerformance& p)
    {
        for (const auto& [control, text] : FigureTexts(p, sep_))
            Text(control.c_str(), text);
    }
    // The texts of the run that has ended well onto the display, in the
    // order the run set them.
    void Publish()
    {
        if (display_ == nullptr)
            return;
        for (const auto& [control, text] : out_.Texts)
            display_->SetText(control, text);
    }

private:
    IPerformanceDisplay* display_;
    TRunOutcome& out_;
    char sep_;
};

std::vector<std::pair<std::string, std::string>> FigureTexts(const TPerformance& p, char sep)
{
    const auto g = [sep](double v) { return plat::FormatGeneral(v, 3, sep); };
    return {
        {"R_Stcons", g(p.SteamConsumption)},
        {"LbStmV", p.AdmissionRatio >= 1 ? std::string() : g(p.ModifiedSteamConsumption)},
        {"R_Ihp", g(p.Ihp)},
        {"R_Effy", g(p.Efficiency)},
        {"R_Bpress", g(p.BlastPsig)},
        {"R_Mep", g(p.Mep)},
        {"R_Teff", p.Loco ? g(p.TractiveEffort) : std::string()},
        {"R_MepF", g(p.Work[FrontEnd])},
        {"R_MepB", g(p.Work[BackEnd])},
        {"R_StmF", g(p.Steam[FrontEnd])},
        {"R_StmB", g(p.Steam[BackEnd])},
    };
}

namespace {

// "The run of "Pacific 20x28" at 40 mph"
std::string RunName(const TRunRequest& request)
{
    const bool loco = request.Engine.Loco != 0;
    return "The run of \"" + plat::PrintableText(shed::NameText(request.Engine.Name)) + "\" at " +
           plat::FormatGeneral(request.Speed, 15) + (loco ? " mph" : " rpm");
}

// "Pacific 20x28, 40 mph": what names a run's curves on the plots.
std::string RunLabel(const TRunRequest& request, char sep)
{
    return plat::PrintableText(shed::NameText(request.Engine.Name)) + ", " +
           plat::FormatGeneral(request.Speed, 3, sep) + (request.Engine.Loco != 0 ? " mph" : " rpm");
}

std::string ValueText(double v, int digits)
{
    return std::isnan(v)   ? std::string("NaN")
           : std::isinf(v) ? std::string(v > 0 ? "+Inf" : "-Inf")
                           : plat::FormatGeneral(v, digits);
}

} // namespace

std::string RunRequestProblem(const TRunRequest& request)
{
    if (std::string problem = EngineRangeProblem(request.Engine); !problem.empty())
        return problem;
    const auto number = [](const TRunNumber& n, const char* subject, double v) -> std::string {
        if (n.InRange(v))
            return {};
        return std::string(subject) + " " + ValueText(v, 15) + " is outside " + n.Range + " (" + n.Meaning + ")";
    };
    if (std::string problem = number(SpeedNumberFor(request.Engine.Loco != 0), "The speed", request.Speed);
        !problem.empty())
        return problem;
    if (std::string problem = number(CoverNumber, "The cover temperature", request.Tcover); !problem.empty())
        return problem;
    if (request.Tcover > request.Engine.Suptemp)
        return CoverAboveSteam("The cover temperature " + plat::FormatGeneral(request.Tcover, 15), request.Engine);
    if (request.Engine.Loco != 0)
        return number(BlastCoefficientNumber, "The blast discharge coefficient", request.Cb);
    return {};
}

std::string FiguresProblem(const TRunRequest& request, const TPerformance& p)
{
    struct Figure {
        const char* name;
        double value;
        const char* unit;
        double most; // the largest value it can take
    };
    constexpr double any = std::numeric_limits<double>::max();
    const Figure figures[] = {
        {"the steam consumption", p.SteamConsumption, " lb/hr", any},
        {"the modified steam consumption", p.ModifiedSteamConsumption, " lb/hr", any},
        {"the indicated horsepower", p.Ihp, "", any},
        {"the indicated efficiency", p.Efficiency, " %", 100},
        {"the mean effective pressure", p.Mep, " psi", any},
        {"the tractive effort", p.TractiveEffort, " lb", any},
    };
    for (const Figure& f : figures) {
        const char* what = !std::isfinite(f.value) ? "is not a finite number"
                           : f.value < 0           ? "is negative"
                           : f.value > f.most      ? "is over 100 %"
                                                   : nullptr;
        if (what == nullptr)
            continue;
        const std::string value = ValueText(f.value, 3) + (std::isfinite(f.value) ? f.unit : "");
        return RunName(request) + " failed: " + f.name + " (" + value + ") " + what +
               ", which no engine gives; nothing was shown or written.";
    }
    return {};
}

namespace {

// The row of Results.txt and the 360 rows of detail.txt (the back end's
// history) of a run; false when they could not be written.
bool WriteResultRows(TResultFiles& files, const TPerformance& p, const THistory& back)
{
    std::string detail;
    detail.reserve(360 * 80);
    for (int j = 0; j < 360; ++j) {
        const THistoryRecord& r = back[j];
        detail += DetailRowText(j, r.Film, r.DelT, r.X, r.Cond, r.P, p.Tcover);
    }
    return files.AppendRun(ResultRowText(p), detail);
}

// The card of both ends and the data of the two plot windows: records
// 1 ... 359 of both histories.
void PlotData(const TPerformance& p, const THistory& front, const THistory& back, const std::string& run,
              double chestMPa, TRunOutcome& out)
{
    out.Card.Run = out.Valve.Run = out.Film.Run = run;
    out.Card.ChestMPa = out.Valve.ChestMPa = chestMPa;
    out.Card.AtmosRatio = p.AtmRatio;
    out.Card.Front = p.Marks[FrontEnd];
    out.Card.Back = p.Marks[BackEnd];
    out.Valve.FrontAdmission = p.Marks[FrontEnd].Admission;
    out.Valve.BackAdmission = p.Marks[BackEnd].Admission;
    out.Valve.AtmosRatio = p.AtmRatio;
    for (int j = 1; j < 360; ++j) {
        const THistoryRecord& f = front[j];
        const THistoryRecord& b = back[j];
        out.Card.FrontX[j] = out.Valve.FrontX[j] = out.Film.FrontX[j] = f.X;
        out.Card.FrontP[j] = out.Valve.FrontP[j] = f.P;
        out.Card.BackX[j] = out.Valve.BackX[j] = out.Film.BackX[j] = b.X;
        out.Card.BackP[j] = out.Valve.BackP[j] = b.P;
        out.Film.FrontFilmMm[j] = f.Film * 1000;
        out.Film.BackFilmMm[j] = b.Film * 1000;
    }
}

} // namespace

TRunSession::TRunSession(plat::IUserInterface& ui, std::string folder)
    : ui_(ui), folder_(std::move(folder)), files_(std::make_unique<TResultFiles>()),
      calc_(std::make_unique<TPCalcUnit>(ui))
{
    calc_->SetFolder(folder_);
}

TRunSession::~TRunSession() = default;

void TRunSession::SetDisplay(IPerformanceDisplay* display) { display_ = display; }

void TRunSession::SetDecimalSeparator(char sep) { sep_ = sep; }

void TRunSession::SetFileReplacer(plat::FileReplacer& replacer)
{
    CloseResultFiles();
    files_ = std::make_unique<TResultFiles>(replacer);
}

bool TRunSession::StartResultFiles(const std::string& engineName, TResultFiles::Writing how)
{
    CloseResultFiles();
    return files_->Start(folder_, engineName, how);
}

bool TRunSession::CloseResultFiles()
{
    if (files_->Close())
        return true;
    ui_.MessageBox("The result files could not be closed: " + files_->Problem() +
                       ". The rows of the runs before may be incomplete.",
                   "Warning !", plat::Buttons::Ok);
    return false;
}

bool TRunSession::FinishResultFiles() { return files_->Finish(); }

TRunOutcome TRunSession::Run(const TRunRequest& request)
{
    // Nothing is run, shown or written for an engine or a number outside its range.
    if (const std::string problem = RunRequestProblem(request); !problem.empty()) {
        ui_.MessageBox(problem, "Message", plat::Buttons::Ok);
        throw plat::EAbort(problem);
    }
    TRunOutcome out;
    Shown shown(display_, out, sep_);
    calc_->SetProgress(&shown);
    struct Detach {
        TPCalcUnit& c;
        ~Detach() { c.SetProgress(nullptr); }
    } detach{*calc_};
    const TPerformance& p = calc_->RunPerformance(request);
    const THistory& front = calc_->History(FrontEnd);
    const THistory& back = calc_->History(BackEnd);
    // Figures that no engine gives are a failed run, never a result.
    if (const std::string problem = FiguresProblem(request, p); !problem.empty()) {
        ui_.MessageBox(problem, "Message", plat::Buttons::Ok);
        throw plat::EAbort(problem);
    }

    shown.Figures(p);
    shown.Publish();
    if (files_->IsOpen() && !WriteResultRows(*files_, p, back))
        ui_.MessageBox("The rows of this run could not be written: " + files_->Problem() +
                           ". Results.txt and detail.txt end with the run before it.",
                       "Warning !", plat::Buttons::Ok);
    PlotData(p, front, back, RunLabel(request, sep_), calc_->Engine().ChestMPa, out);
    if (display_ != nullptr) {
        display_->DrawIndicatorCard(out.Card);
        display_->SetValvePlot(out.Valve);
        display_->SetFilmPlot(out.Film);
    }
    if (p.GaveUpDegrees > 0)
        ui_.MessageBox(std::to_string(p.GaveUpDegrees) +
                           " crank degree(s) of this run could not be integrated within 10000 steps "
                           "and kept the state they started with; the figures may be inaccurate.",
                       "Warning !", plat::Buttons::Ok);

    out.Figures = p;
    return out;
}

// ---------------------------------------------------------------------------

TPerformanceSession::TPerformanceSession(plat::IUserInterface& ui, std::string folder)
    : ui_(ui), runs_(ui, std::move(folder))
{
}

bool TPerformanceSession::Pick(const shed::PrenmoorEngine& engine, TEngineFields& fields, TResultFiles::Writing how)
{
    // A damaged record is shown all the same, the box of a value that is not
    // a number left empty; the box names the first such field.
    if (const std::string problem = EngineNonFiniteProblem(engine); !problem.empty())
        ui_.MessageBox(problem, "Message", plat::Buttons::Ok);
    engine_ = engine;
    ShowEngineFields(engine_, fields, runs_.DecimalSeparator());
    return runs_.StartResultFiles(shed::NameText(engine_.Name), how);
}

int TPerformanceSession::ReadFields(const TEngineFields& fields)
{
    return ReadEngineFields(fields, engine_, values_, runs_.DecimalSeparator());
}

void TPerformanceSession::SetEngineName(const std::string& name)
{
    shed::SetNameText(engine_.Name, name.substr(0, shed::MaxNameChars));
}

std::optional<TRunOutcome> TPerformanceSession::GetPerformance(const TEngineFields& fields)
{
    const char sep = runs_.DecimalSeparator();
    // The speed and cover temperature as the display shows them: at once
    // when the note follows, otherwise with the figures of a run that ends
    // well (a failed run leaves the display as it was).
    std::vector<std::pair<std::string, std::string>> typed;
    if (!fields.EdSpeed.empty()) {
        speed_ = ReadBox(FormValue::Speed, fields, sep);
        typed.emplace_back("EdSpeed", plat::FormatGeneral(speed_, 3, sep));
    }
    if (!fields.Ed_Tcover.empty()) {
        const double cover = ReadBox(FormValue::Tcover, fields, sep);
        typed.emplace_back("Ed_Tcover", plat::FormatGeneral(cover, 3, sep));
    }
    const auto showTyped = [&] {
        if (display_ != nullptr)
            for (const auto& [control, text] : typed)
                display_->SetText(control, text);
    };
    if (typed.size() < 2) {
        showTyped();
        ui_.MessageBox("Set Speed and Cover Temperature", "Note !", plat::Buttons::Ok);
        return std::nullopt;
    }
    ReadEngineFields(fields, engine_, values_, sep);
    TRunRequest request;
    request.Engine = engine_;
    request.Speed = speed_;
    request.Tcover = values_.Tcover;
    request.Cb = values_.Cb;
    request.Admission = outside_ ? TAdmission::Outside : TAdmission::Inside;
    request.Valve = snapshot_;
    request.ValveReadFromFile = snapshot_ != nullptr;
    TRunOutcome out = runs_.Run(request);
    showTyped();
    return out;
}

} // namespace prenmoor
