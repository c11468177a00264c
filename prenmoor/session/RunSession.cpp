#include "RunSession.h"

#include "NumFmt.h"

namespace prenmoor {

std::string TRunOutcome::Text(const std::string& control) const
{
    for (auto it = Texts.rbegin(); it != Texts.rend(); ++it)
        if (it->first == control)
            return it->second;
    return {};
}

// Keeps what a run shows and passes it on to the display, if any.
class TRunSession::Recorder : public IPerformanceDisplay {
public:
    Recorder(IPerformanceDisplay* next, TRunOutcome& out) : next_(next), out_(out) {}
    void Show() override
    {
        if (next_ != nullptr)
            next_->Show();
    }
    void SetText(const std::string& control, const std::string& text) override
    {
        out_.Texts.emplace_back(control, text);
        if (next_ != nullptr)
            next_->SetText(control, text);
    }
    void SetBusy(bool busy) override
    {
        if (next_ != nullptr)
            next_->SetBusy(busy);
    }
    void DrawIndicatorCard(const TCardData& card) override
    {
        out_.Card = card;
        if (next_ != nullptr)
            next_->DrawIndicatorCard(card);
    }
    void SetValvePlot(const TValvePlotData& data) override
    {
        out_.Valve = data;
        if (next_ != nullptr)
            next_->SetValvePlot(data);
    }
    void SetFilmPlot(const TFilmPlotData& data) override
    {
        out_.Film = data;
        if (next_ != nullptr)
            next_->SetFilmPlot(data);
    }

private:
    IPerformanceDisplay* next_;
    TRunOutcome& out_;
};

TRunSession::TRunSession(plat::IUserInterface& ui, std::string folder)
    : ui_(ui), folder_(std::move(folder)), calc_(std::make_unique<TPCalcUnit>(ui))
{
    calc_->SetFolder(folder_);
    calc_->SetFormValues(&formValues_);
    calc_->SetResultFiles(&files_);
    calc_->SetParallelEnds(false);
}

TRunSession::~TRunSession() = default;

void TRunSession::SetDisplay(IPerformanceDisplay* display) { display_ = display; }

void TRunSession::SetDecimalSeparator(char sep)
{
    sep_ = sep;
    calc_->SetDecimalSeparator(sep);
}

bool TRunSession::StartResultFiles(const std::string& engineName) { return files_.Start(folder_, engineName); }

void TRunSession::CloseResultFiles() { files_.Close(); }

TRunOutcome TRunSession::Run(const TRunRequest& request)
{
    TRunOutcome out;
    Recorder recorder(display_, out);
    formValues_.Tcover = request.Tcover;
    formValues_.Cb = request.Cb;
    calc_->SetAdmission(request.OutsideAdmission ? TAdmission::Outside : TAdmission::Inside);
    calc_->SetDisplay(&recorder);
    struct Detach {
        TPCalcUnit& c;
        ~Detach() { c.SetDisplay(nullptr); }
    } detach{*calc_};
    calc_->RunPerformance(request.Engine, request.Speed);

    const TPCalcUnit& c = *calc_;
    TRunFigures& f = out.Figures;
    f.Loco = c.Loco != 0;
    f.SteamConsumption = c.Stcons;
    f.ModifiedSteamConsumption = c.StconsMod;
    f.Ihp = c.Ihp;
    f.Efficiency = c.Effy;
    f.BlastpipePsig = c.BlastPsig;
    f.Mep = c.Mep;
    f.TractiveEffort = c.Loco != 0 ? c.Teff : 0.0;
    f.WorkFront = c.Work[TPCalcUnit::Front];
    f.WorkBack = c.Work[TPCalcUnit::Back];
    f.SteamFront = c.Steam[TPCalcUnit::Front];
    f.SteamBack = c.Steam[TPCalcUnit::Back];
    f.AdmissionRatio = c.AdmissionRatio;
    f.CutOffFront = c.Marks[TPCalcUnit::Front].CutOff * 100;
    f.CutOffBack = c.Marks[TPCalcUnit::Back].CutOff * 100;
    f.Iterations = c.Iterations;
    f.GaveUpDegrees = c.GaveUpDegrees;
    return out;
}

// ---------------------------------------------------------------------------

TPerformanceSession::TPerformanceSession(plat::IUserInterface& ui, std::string folder)
    : ui_(ui), runs_(ui, std::move(folder))
{
}

bool TPerformanceSession::Pick(const shed::PrenmoorEngine& engine, TEngineFields& fields)
{
    engine_ = engine;
    ShowEngineFields(engine_, fields, runs_.DecimalSeparator());
    return runs_.StartResultFiles(shed::NameText(engine_.Name));
}

std::optional<TRunOutcome> TPerformanceSession::GetPerformance(const TEngineFields& fields)
{
    const char sep = runs_.DecimalSeparator();
    int given = 0;
    if (!fields.EdSpeed.empty()) {
        speed_ = plat::StrToFloat(fields.EdSpeed, sep);
        if (display_ != nullptr)
            display_->SetText("EdSpeed", plat::FormatGeneral(speed_, 3, sep));
        ++given;
    }
    if (!fields.Ed_Tcover.empty()) {
        const double cover = plat::StrToFloat(fields.Ed_Tcover, sep);
        if (display_ != nullptr)
            display_->SetText("Ed_Tcover", plat::FormatGeneral(cover, 3, sep));
        ++given;
    }
    if (given < 2) {
        ui_.MessageBox("Set Speed and Cover Temperature", "Note !", plat::Buttons::Ok);
        return std::nullopt;
    }
    ReadEngineFields(fields, engine_, values_, sep);
    TRunRequest request;
    request.Engine = engine_;
    request.Speed = speed_;
    request.Tcover = values_.Tcover;
    request.Cb = values_.Cb;
    request.OutsideAdmission = outside_;
    return runs_.Run(request);
}

} // namespace prenmoor
