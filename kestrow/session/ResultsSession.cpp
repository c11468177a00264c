#include "ResultsSession.h"

#include <stdexcept>

namespace kestrow {

// Hands the calculation's label changes and drawing requests to the form.
class ResultsSession::ViewBridge : public IResultsView {
public:
    explicit ViewBridge(const ResultsSession& session) : session_(session) {}
    IResultsFormView* view = nullptr;
    void LabelChanged(ResultLabel label, const std::string& text) override
    {
        if (view)
            view->LabelChanged(label, text);
    }
    void DrawOval(const TValveGear&) override
    {
        if (view)
            view->DrawOval(session_);
    }

private:
    const ResultsSession& session_;
};

ResultsSession::ResultsSession(plat::IUserInterface& ui)
    : ui_(ui), bridge_(std::make_unique<ViewBridge>(*this)), gear_(std::make_unique<TValveGear>(ui, bridge_.get()))
{
}

ResultsSession::~ResultsSession() = default;

void ResultsSession::SetWorkDir(const std::string& dir) { gear_->WorkDir = dir; }
void ResultsSession::SetDecimalSeparator(char separator) { gear_->DecimalSeparator = separator; }
void ResultsSession::SetView(IResultsFormView* view) { bridge_->view = view; }
void ResultsSession::SetFileWriter(IFileWriter* writer) { gear_->FileWriter = writer; }

void ResultsSession::ShowEngine(const shed::KestrowEngine& current)
{
    gear_->SetLabelText(ResultLabel::LbDieDef, "");
    gear_->SetLabelText(ResultLabel::LbEccRod, "");
    AngleChanged("");
    hasSweep_ = false;
    engine_ = current;
    gear_->LoadEngine(current);
    goEnabled_ = false;
}

void ResultsSession::EnginePicked()
{
    ClearResults();
    animateEnabled_ = false;
}

void ResultsSession::AngleChanged(const std::string& text)
{
    // Only a change of the text is a change of the box.
    if (text == angleText_)
        return;
    angleText_ = text;
    goEnabled_ = true;
    animateEnabled_ = false;
}

void ResultsSession::Go()
{
    animateEnabled_ = true;
    hasSweep_ = false;
    gear_->RunSweep(angleText_);
    gear_->ShowReturnCrankAndLink();
    hasSweep_ = true;
}

bool ResultsSession::GoClick()
{
    return plat::RunHandler(ui_, [this] { Go(); });
}

void ResultsSession::ClearResults() { gear_->ClearResults(); }

const std::string& ResultsSession::Text(ResultLabel label) const { return gear_->Text(label); }

std::vector<std::string> ResultsSession::Warnings() const
{
    std::vector<std::string> w;
    if (gear_->FirstUnassembledStep >= 0)
        w.push_back(UnassembledWarning(gear_->FirstUnassembledStep, gear_->FirstUnassembledConstruction));
    if (gear_->FirstUnsettledStep >= 0)
        w.push_back(UnsettledWarning(gear_->FirstUnsettledStep));
    return w;
}

SweepFigures ResultsSession::Figures() const
{
    const TValveGear& g = *gear_;
    SweepFigures f;
    for (int j = 0; j < EventCount; ++j) {
        f.eventPercent[j] = g.EventPercent[j];
        f.eventFound[j] = g.EventFound[j];
    }
    f.leadBack = g.LeadBack;
    f.leadFront = g.LeadFront;
    f.portOpeningBack = g.PortOpeningBack;
    f.portOpeningFront = g.PortOpeningFront;
    f.dieDeflection = g.DieDeflection;
    f.eccRodLength = g.EccRodLength;
    f.returnCrankLength = g.ReturnCrankLength;
    f.returnCrankAngle = g.ReturnCrankAngle;
    f.linkMin = g.LinkMin;
    f.linkMax = g.LinkMax;
    f.midGearArmAngle = g.MidGearArmAngle;
    f.armAngle = g.ArmAngle;
    f.travelMax = g.TravelMax;
    f.travelMin = g.TravelMin;
    f.travelCentre = g.TravelCentre;
    f.direction = g.Direction;
    return f;
}

namespace {
void CheckStep(int step, int last)
{
    if (step < 0 || step > last)
        throw std::out_of_range("step " + std::to_string(step));
}
} // namespace

OvalPoint ResultsSession::OvalCurvePoint(int step) const
{
    CheckStep(step, StepsPerRevolution - 1);
    return gear_->OvalCurve[step];
}

OvalLevels ResultsSession::Levels() const
{
    return {gear_->OvalLapHigh, gear_->OvalLapLow, gear_->OvalPortHigh, gear_->OvalPortLow};
}

double ResultsSession::OvalStroke() const { return gear_->OvalStroke; }
double ResultsSession::OvalScale() const { return gear_->OvalScale; }

JointPosition ResultsSession::Joint(int step, GearPoint point) const
{
    CheckStep(step, StepsPerRevolution - 1);
    return {gear_->X[step][point], gear_->Y[step][point]};
}

double ResultsSession::PistonPosition(int step) const
{
    CheckStep(step, StepsPerRevolution);
    return gear_->PistonPos[step];
}

double ResultsSession::ValveTravel(int step) const
{
    CheckStep(step, StepsPerRevolution);
    return gear_->Travel[step];
}

} // namespace kestrow
