#include "GearLink.h"

namespace kestrow::gui {

GearLink::GearLink(plat::IUserInterface& ui) : gear_(std::make_unique<TValveGear>(ui, static_cast<IResultsView*>(this))) {}

GearLink::~GearLink() = default;

void GearLink::LabelChanged(ResultLabel label, const std::string& text)
{
    if (OnLabel)
        OnLabel(LabelName(label), text);
}

void GearLink::DrawOval(const TValveGear&)
{
    if (OnDrawOval)
        OnDrawOval();
}

void GearLink::LoadEngine(const shed::KestrowEngine& engine) { gear_->LoadEngine(engine); }

void GearLink::Go(const std::string& angleText, char decimalSeparator)
{
    gear_->DecimalSeparator = decimalSeparator;
    gear_->RunSweep(angleText);
    gear_->ShowReturnCrankAndLink();
}

void GearLink::ClearResults() { gear_->ClearResults(); }

OvalLines GearLink::Lines() const
{
    return {gear_->OvalLapHigh, gear_->OvalLapLow, gear_->OvalPortHigh, gear_->OvalPortLow};
}

double GearLink::OvalX(int step) const { return gear_->OvalCurvePoint(step).x; }
double GearLink::OvalY(int step) const { return gear_->OvalCurvePoint(step).y; }
int GearLink::ValveType() const { return gear_->ValveType; }
int GearLink::RadiusRodType() const { return gear_->RadiusRodType; }
double GearLink::Conrod() const { return gear_->Conrod; }
double GearLink::Slap() const { return gear_->Slap; }
double GearLink::Port() const { return gear_->Port; }
double GearLink::PointX(int step, GearPoint point) const { return gear_->X[step][point]; }
double GearLink::PointY(int step, GearPoint point) const { return gear_->Y[step][point]; }
double GearLink::Travel(int step) const { return gear_->Travel[step]; }

} // namespace kestrow::gui
