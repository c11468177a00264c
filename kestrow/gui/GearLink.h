// The one place where the windows call into the gear calculation: the
// results form and the animation reach the calculation, its label texts and
// its tables only through this class.
#pragma once

#include "EngineRecords.h"
#include "UserInterface.h"
#include "ValveGear.h"

#include <functional>
#include <memory>
#include <string>

namespace kestrow::gui {

// The figures of the oval diagram in world coordinates (0..1 both ways).
struct OvalLines {
    double lapHigh = 0, lapLow = 0, portHigh = 0, portLow = 0;
};

class GearLink : private IResultsView {
public:
    explicit GearLink(plat::IUserInterface& ui);
    ~GearLink() override;

    // Told of every label text the calculation writes, by control name.
    std::function<void(const char* label, const std::string& text)> OnLabel;
    // Asked to draw the frame, the lap and port lines and the curve.
    std::function<void()> OnDrawOval;

    // Engine hand-over from the data-entry form (writes LbMid_deg).
    void LoadEngine(const shed::KestrowEngine& engine);
    // "Go" at the angle as typed: the sweep, its files and labels, then the
    // return-crank and link labels.
    void Go(const std::string& angleText, char decimalSeparator);
    // "CLEAR  FORM": empties the figure labels.
    void ClearResults();

    // ---- what the drawing reads --------------------------------------------
    OvalLines Lines() const;
    // Point of step i (0..179) on the oval diagram.
    double OvalX(int step) const;
    double OvalY(int step) const;
    int ValveType() const;
    int RadiusRodType() const;
    double Conrod() const;
    double Slap() const;
    double Port() const;
    // Gear point of the joint table (inches), the valve travel (inches).
    double PointX(int step, GearPoint point) const;
    double PointY(int step, GearPoint point) const;
    double Travel(int step) const;

    const TValveGear& Gear() const { return *gear_; }

private:
    void LabelChanged(ResultLabel label, const std::string& text) override;
    void DrawOval(const TValveGear&) override;

    std::unique_ptr<TValveGear> gear_;
};

} // namespace kestrow::gui
