/*
 * Runs the valve gear for the results form and keeps the label texts and button states. ShowEngine
 * loads an engine, AngleChanged takes the angle text, and Go or LiveGo sweeps the gear at that
 * angle. During the sweep the gear calls back into Labels, which formats figures through SetLabel
 * and so passes them to the view, if there is one. The accessors at the end read the tables of the
 * current gear, so their figures change with the next sweep or engine.
 */
#include "ResultsSession.h"

#include "DimensionFields.h"
#include "EngineFields.h"
#include "FloatMath.h"
#include "NumFmt.h"

#include <cmath>
#include <stdexcept>

namespace kestrow {

namespace {

// Indexed by ResultLabel, so the order must match that enum.
constexpr const char* LabelNames[ResultLabelCount] = {
    "LbMid_deg", "LbDieDef", "LbEccRod", "LbRetcrank", "LbAngleText", "LbAngle", "LbLinkmin",
    "LbLinkmax", "LbAdmB",   "LbAdmF",   "LbCoB",      "LbCoF",       "LbExB",   "LbExF",
    "LbCpB",     "LbCpF",    "LbLeadB",  "LbLeadF",    "LbPopB",      "LbPopF",
};

// The label of each valve event, in ValveEvent order.
constexpr ResultLabel EventLabels[EventCount] = {
    ResultLabel::LbCpF, ResultLabel::LbAdmF, ResultLabel::LbCoF, ResultLabel::LbExF,
    ResultLabel::LbCpB, ResultLabel::LbAdmB, ResultLabel::LbCoB, ResultLabel::LbExB,
};

// `last` is itself allowed: the callers pass 179 for tables with one entry per step, and 180 for
// those that also hold the closing step.
void CheckStep(int step, int last)
{
    if (step < 0 || step > last)
        throw std::out_of_range("step " + std::to_string(step));
}

} // namespace

const char* LabelName(ResultLabel label) { return LabelNames[static_cast<int>(label)]; }

// Writes the labels at the moments of a "Go" at which the form shows them.
class ResultsSession::Labels : public ISweepObserver {
public:
    // Keeps a reference to the session, which owns this object, so it cannot outlive what it
    // refers to.
    explicit Labels(ResultsSession& s) : s_(s) {}

    void MidGearBuilt(const TValveGear& g) override
    {
        // The word carries the sign and the number is shown without it. An angle of exactly 0
        // reads "up".
        const MidGear& m = g.Mid();
        s_.SetLabel(ResultLabel::LbMid_deg,
                    std::string(fp::Gt(m.armAngle, 0) ? " down " : " up ") + s_.F(std::fabs(m.armAngleDeg)) + " deg. ");
    }
    void FirstStepSolved(const TValveGear& g) override
    {
        s_.SetLabel(ResultLabel::LbDieDef, s_.F(std::fabs(g.Results().dieDeflection)));
        s_.SetLabel(ResultLabel::LbEccRod, s_.F(std::fabs(g.Results().eccRodLength)));
    }
    void OvalReady(const TValveGear&) override
    {
        // Called in the middle of the sweep. The view reads the curve back through the session, so
        // gear_ must already be the gear that is sweeping; LiveGo swaps it in before Sweep for
        // this reason.
        if (s_.view_)
            s_.view_->DrawOval(s_);
    }
    void EventsReady(const TValveGear& g) override
    {
        const RevolutionFigures& r = g.Results().revolution;
        // Index j is the event's place in the gear's figures, and EventLabels turns it into a
        // label. The percentage is read only for an event that was found.
        for (int j = 0; j < EventCount; ++j)
            s_.SetLabel(EventLabels[j], r.events.found[j] ? s_.F(r.events.percent[j]) : EventNotFoundText);
        s_.SetLabel(ResultLabel::LbLeadB, s_.F(r.leadBack));
        s_.SetLabel(ResultLabel::LbLeadF, s_.F(r.leadFront));
        s_.SetLabel(ResultLabel::LbPopB, s_.F(r.portOpeningBack));
        s_.SetLabel(ResultLabel::LbPopF, s_.F(r.portOpeningFront));
    }

private:
    ResultsSession& s_;
};

// The gear holds a bare pointer to labels_, so labels_ must be built before it and destroyed after
// it. The order of the members in the class ensures both.
ResultsSession::ResultsSession(plat::IUserInterface& ui)
    : ui_(ui), replacer_(&plat::FileReplacer::Default()), labels_(std::make_unique<Labels>(*this)),
      gear_(std::make_unique<TValveGear>(ui_, labels_.get()))
{
}

ResultsSession::~ResultsSession() = default;

void ResultsSession::SetWorkDir(const std::string& dir)
{
    workDir_ = dir;
    // SetFiles takes folder and replacer together, so each setter passes on the other's current
    // value as well.
    gear_->SetFiles(workDir_, *replacer_);
}

void ResultsSession::SetFileReplacer(plat::FileReplacer& replacer)
{
    // Only the address is kept: the replacer must live as long as the session uses it.
    replacer_ = &replacer;
    gear_->SetFiles(workDir_, *replacer_);
}

// Applies to texts formatted or read from now on; labels already written keep their old separator.
void ResultsSession::SetDecimalSeparator(char separator) { separator_ = separator; }
// May be null, as in a run without a window. Labels written earlier are not sent to a new view.
void ResultsSession::SetView(IResultsFormView* view) { view_ = view; }

std::string ResultsSession::F(double v) const { return plat::FormatGeneral(v, 4, separator_); }

void ResultsSession::SetLabel(ResultLabel label, const std::string& text)
{
    // Stored before the view is told, so a view that asks for Text during the call gets the new
    // text.
    text_[static_cast<int>(label)] = text;
    if (view_)
        view_->LabelChanged(label, text);
}

const std::string& ResultsSession::Text(ResultLabel label) const { return text_[static_cast<int>(label)]; }

void ResultsSession::ShowEngine(const shed::KestrowEngine& current)
{
    // An engine outside the ranges of its fields is not loaded: the form
    // stays as it was and nothing is written.
    if (const std::string problem = DimensionRangeProblem(current); !problem.empty()) {
        ui_.MessageBox(problem, "Message");
        throw plat::EAbort(problem);
    }
    SetLabel(ResultLabel::LbDieDef, "");
    SetLabel(ResultLabel::LbEccRod, "");
    // Emptying a filled box counts as a change and enables "Go", which is why goEnabled_ is
    // cleared after this call.
    AngleChanged("");
    hasSweep_ = false;
    // Writes LbMid_deg through MidGearBuilt while it loads.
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
    // Cleared first and set again only at the end, so any error on the way leaves HasSweep false.
    hasSweep_ = false;
    // The box's first 29 characters; not a number: nothing is done.
    const double degrees = plat::StrToFloat(angleText_.substr(0, shed::BoxChars), separator_);
    gear_->RunSweep(degrees);
    ShowReturnCrankAndLink();
    hasSweep_ = true;
}

std::vector<std::string> ResultsSession::LiveGo()
{
    // Holding keeps back the boxes raised inside and returns their texts. An exception skips the
    // lines after it, so "Animate" is enabled only once the sweep is complete.
    return ui_.Holding([this] {
        hasSweep_ = false;
        const double degrees = plat::StrToFloat(angleText_.substr(0, shed::BoxChars), separator_);
        // A fresh gear for the engine shown: a live move depends on the engine
        // and the angle only, never on the moves (or a failed sweep) before it.
        auto fresh = std::make_unique<TValveGear>(ui_, labels_.get());
        // A new gear knows neither folder nor replacer, so both are given again; a later "Go"
        // writes its files through this gear.
        fresh->SetFiles(workDir_, *replacer_);
        // The engine is copied from the old gear, so this must come before the move that destroys
        // it. If loading raises, the old gear stays in place.
        fresh->LoadEngine(gear_->Engine());
        gear_ = std::move(fresh);
        // Sweep rather than RunSweep, which is the call that also writes the files.
        gear_->Sweep(degrees);
        ShowReturnCrankAndLink();
        hasSweep_ = true;
        animateEnabled_ = true;
    });
}

bool ResultsSession::GoClick()
{
    // RunHandler shows an error raised by Go and turns the outcome into the returned bool.
    return plat::RunHandler(ui_, [this] { Go(); });
}

// What "Go" writes after the sweep.
void ResultsSession::ShowReturnCrankAndLink()
{
    const SweepFigures& r = gear_->Results();
    // The angle is in radians. For 0.1 rad (5.73 deg), inside admission (1) shows a lag of 95.73
    // and outside admission a lead of 84.27.
    if (gear_->Engine().ValveType == 1) {
        SetLabel(ResultLabel::LbAngleText, "Return crank lags main crank by");
        SetLabel(ResultLabel::LbAngle, F(r.returnCrankAngle * 180 / Pi + 90));
    } else {
        SetLabel(ResultLabel::LbAngleText, "Return crank leads main crank by");
        SetLabel(ResultLabel::LbAngle, F(90 - r.returnCrankAngle * 180 / Pi));
    }
    SetLabel(ResultLabel::LbLinkmin, F(r.linkMin * 180 / Pi));
    SetLabel(ResultLabel::LbLinkmax, F(r.linkMax * 180 / Pi));
    SetLabel(ResultLabel::LbRetcrank, F(r.returnCrankLength));
}

// Empties texts only: the gear's tables, HasSweep and the button states stay as they are.
void ResultsSession::ClearResults()
{
    for (ResultLabel l :
         {ResultLabel::LbAngleText, ResultLabel::LbAngle, ResultLabel::LbLinkmin, ResultLabel::LbLinkmax,
          ResultLabel::LbRetcrank, ResultLabel::LbAdmB, ResultLabel::LbAdmF, ResultLabel::LbCoB, ResultLabel::LbCoF,
          ResultLabel::LbExB, ResultLabel::LbExF, ResultLabel::LbCpB, ResultLabel::LbCpF, ResultLabel::LbLeadB,
          ResultLabel::LbLeadF, ResultLabel::LbPopB, ResultLabel::LbPopF, ResultLabel::LbEccRod})
        SetLabel(l, "");
}

std::vector<std::string> ResultsSession::Warnings() const { return gear_->Warnings(); }

OvalPoint ResultsSession::OvalCurvePoint(int step) const
{
    // The curve has no entry for step 180, unlike the piston and travel tables below.
    CheckStep(step, StepsPerRevolution - 1);
    return gear_->Oval().curve[step];
}

double ResultsSession::OvalStroke() const { return gear_->Oval().stroke; }
double ResultsSession::OvalScale() const { return gear_->Oval().scale; }

JointPosition ResultsSession::Joint(int step, GearPoint point) const
{
    CheckStep(step, StepsPerRevolution - 1);
    // The tables are indexed by step first, then by joint.
    return {gear_->Joints().x[step][point], gear_->Joints().y[step][point]};
}

double ResultsSession::PistonPosition(int step) const
{
    CheckStep(step, StepsPerRevolution);
    return gear_->PistonPositions()[step];
}

double ResultsSession::ValveTravel(int step) const
{
    CheckStep(step, StepsPerRevolution);
    return gear_->Travel()[step];
}

} // namespace kestrow
