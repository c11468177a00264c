// The one place where the windows call into the results session: the
// results form and the animation reach the sweep, its label texts and the
// solved gear only through this class.
#pragma once

#include "EngineRecords.h"
#include "ResultsSession.h"
#include "UserInterface.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrow::gui {

class GearLink : private IResultsFormView {
public:
    explicit GearLink(plat::IUserInterface& ui);

    // Told of every label text the session writes, by control name.
    std::function<void(const char* label, const std::string& text)> OnLabel;
    // Asked to draw the frame, the lap and port lines and the curve.
    std::function<void()> OnDrawOval;

    // ---- what the data-entry form does to the results form -----------------
    void ShowEngine(const shed::KestrowEngine& engine);
    void EnginePicked();

    // ---- the results form's handlers --------------------------------------
    void AngleChanged(const std::string& text);
    // "Go" at the angle text: the sweep, its files and labels, then the
    // return-crank and link labels. Errors are raised to the handler.
    void Go(char decimalSeparator);
    // A live move: the sweep at the angle text without the files and
    // without a box: what a box would have said (a fault, a warning) is
    // returned instead; empty when the sweep ran clean. A fault is raised
    // as by Go, its boxes held back.
    std::vector<std::string> LiveGo(char decimalSeparator);
    void ClearResults();
    bool GoEnabled() const { return session_.GoEnabled(); }
    bool AnimateEnabled() const { return session_.AnimateEnabled(); }

    // ---- what the drawing reads --------------------------------------------
    const OvalLevels& Lines() const;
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
    // Piston displacement from mid-stroke (inches, + toward the front) and
    // whether a "Go" has run for the engine shown.
    double Piston(int step) const;
    bool HasSweep() const { return session_.HasSweep(); }
    // The warnings of the last "Go" (its results are not reliable when there
    // are any), as their boxes showed them.
    std::vector<std::string> Warnings() const { return session_.Warnings(); }
    const ResultsSession& Session() const { return session_; }

private:
    void LabelChanged(ResultLabel label, const std::string& text) override;
    void DrawOval(const ResultsSession&) override;

    // The form's boxes, held back (and kept) during a live move.
    class Boxes : public plat::IUserInterface {
    public:
        explicit Boxes(plat::IUserInterface& ui) : ui_(ui) {}
        bool quiet = false;
        std::vector<std::string> held;
        plat::Answer MessageBox(const std::string& text, const std::string& caption, plat::Buttons buttons,
                                const std::string& detail) override;
        void ErrorBox(const std::string& text, const std::string& detail) override;
        void MathErrorBox(const std::string& text, const std::string& detail) override;
        void HandlerBegins() override { ui_.HandlerBegins(); }
        void HandlerEnded() override { ui_.HandlerEnded(); }

    private:
        plat::IUserInterface& ui_;
    };

    Boxes boxes_; // before the session, which speaks through it
    ResultsSession session_;
};

} // namespace kestrow::gui
