/*
 * Forwards the windows' calls to one results session and passes the session's label texts and draw
 * requests back through two optional callbacks. The session speaks to the user through a box
 * filter, which hands a box on to the real interface or, while quiet, keeps only its text. A live
 * move turns the filter quiet for the length of one sweep and returns the texts kept.
 */
#include "GearLink.h"

namespace kestrow::gui {

GearLink::GearLink(plat::IUserInterface& ui) : boxes_(ui), session_(boxes_)
{
    // The view interface is a private base, so the conversion is open to this class alone and has
    // to be made here.
    session_.SetView(static_cast<IResultsFormView*>(this));
}

// While quiet, nobody is asked: the answer is Ok whatever buttons were offered, and caption and
// detail are dropped.
plat::Answer GearLink::Boxes::MessageBox(const std::string& text, const std::string& caption, plat::Buttons buttons,
                                         const std::string& detail)
{
    if (!quiet)
        return ui_.MessageBox(text, caption, buttons, detail);
    held.push_back(text);
    return plat::Answer::Ok;
}

void GearLink::Boxes::ErrorBox(const std::string& text, const std::string& detail)
{
    if (!quiet)
        return ui_.ErrorBox(text, detail);
    held.push_back(text);
}

void GearLink::Boxes::MathErrorBox(const std::string& text, const std::string& detail)
{
    if (!quiet)
        return ui_.MathErrorBox(text, detail);
    held.push_back(text);
}

void GearLink::LabelChanged(ResultLabel label, const std::string& text)
{
    if (OnLabel)
        OnLabel(LabelName(label), text);
}

void GearLink::DrawOval(const ResultsSession&)
{
    if (OnDrawOval)
        OnDrawOval();
}

void GearLink::ShowEngine(const shed::KestrowEngine& engine) { session_.ShowEngine(engine); }
void GearLink::EnginePicked() { session_.EnginePicked(); }
void GearLink::AngleChanged(const std::string& text) { session_.AngleChanged(text); }

void GearLink::Go(char decimalSeparator)
{
    session_.SetDecimalSeparator(decimalSeparator);
    session_.Go();
}

std::vector<std::string> GearLink::LiveGo(char decimalSeparator)
{
    session_.SetDecimalSeparator(decimalSeparator);
    boxes_.quiet = true;
    // Emptied first, so that the texts returned belong to this move alone.
    boxes_.held.clear();
    // The destructor ends the quiet also when LiveGo throws; otherwise the boxes of later calls
    // would be swallowed.
    struct Loud {
        Boxes& b;
        ~Loud() { b.quiet = false; }
    } loud{boxes_};
    session_.LiveGo();
    return boxes_.held;
}

void GearLink::ClearResults() { session_.ClearResults(); }

const OvalLevels& GearLink::Lines() const { return session_.Levels(); }

double GearLink::OvalX(int step) const { return session_.OvalCurvePoint(step).x; }
double GearLink::OvalY(int step) const { return session_.OvalCurvePoint(step).y; }
int GearLink::ValveType() const { return session_.Engine().ValveType; }
int GearLink::RadiusRodType() const { return session_.Engine().RadiusRodType; }
double GearLink::Conrod() const { return session_.Engine().Conrod; }
double GearLink::Slap() const { return session_.Engine().Slap; }
double GearLink::Port() const { return session_.Engine().Port; }
double GearLink::PointX(int step, GearPoint point) const { return session_.Joint(step, point).x; }
double GearLink::PointY(int step, GearPoint point) const { return session_.Joint(step, point).y; }
double GearLink::Travel(int step) const { return session_.ValveTravel(step); }
double GearLink::Piston(int step) const { return session_.PistonPosition(step); }

} // namespace kestrow::gui
