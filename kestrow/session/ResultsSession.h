// The results form ("RESULTS") as data: the engine handed over by the
// data-entry form, the angle text, the "Go" and "CLEAR  FORM" handlers, the
// texts of the figure labels, the state of "Go" and "Animate", the oval
// diagram and, for the animation, the solved gear of the last "Go".
//
// A window forwards its handlers here and copies the texts into its
// controls; the headless front end drives the same object. Errors are shown
// through the plat::IUserInterface given at construction.
#pragma once

#include "AtomicFile.h"
#include "EngineRecords.h"
#include "UserInterface.h"
#include "ValveGear.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kestrow {

// The labels of the results form that show figures, by control name.
enum class ResultLabel : int {
    LbMid_deg,
    LbDieDef,
    LbEccRod,
    LbRetcrank,
    LbAngleText,
    LbAngle,
    LbLinkmin,
    LbLinkmax,
    LbAdmB,
    LbAdmF,
    LbCoB,
    LbCoF,
    LbExB,
    LbExF,
    LbCpB,
    LbCpF,
    LbLeadB,
    LbLeadF,
    LbPopB,
    LbPopF,
};
inline constexpr int ResultLabelCount = 20;

// The control name of a label ("LbMid_deg", ...).
const char* LabelName(ResultLabel label);

// Shown for a valve event that does not happen in the revolution.
inline constexpr const char* EventNotFoundText = "none";

using OvalPoint = OvalDiagram::Point;

class ResultsSession;

// The form's side: told of every label text as it is written, in the order
// written, and when the oval diagram of a "Go" is to be drawn (the frame, the
// lap and port lines and the curve; see OvalLevels and OvalCurvePoint).
class IResultsFormView {
public:
    virtual ~IResultsFormView() = default;
    virtual void LabelChanged(ResultLabel label, const std::string& text) = 0;
    virtual void DrawOval(const ResultsSession& session) = 0;
};

struct JointPosition {
    double x = 0, y = 0; // inches from the crank-axle centre, x toward the cylinder, y up
};

class ResultsSession {
public:
    explicit ResultsSession(plat::IUserInterface& ui);
    ~ResultsSession();
    ResultsSession(const ResultsSession&) = delete;
    ResultsSession& operator=(const ResultsSession&) = delete;

    // ---- settings ----------------------------------------------------------
    // Folder of results.txt and valve.bin (empty: the working folder).
    void SetWorkDir(const std::string& dir);
    // The user's decimal separator, for the angle text and the labels.
    void SetDecimalSeparator(char separator);
    void SetView(IResultsFormView* view);
    // How the two files are replaced (the safe replacement unless a test
    // gives another).
    void SetFileReplacer(plat::FileReplacer& replacer);

    // ---- what the data-entry form does to this form --------------------------
    // "GET    RESULTS": the die-deflection and eccentric-rod labels and the
    // angle text are emptied, the engine is loaded (its mid-gear text is
    // written) and "Go" is disabled. A fault in the mid-gear construction is
    // raised (plat::EMathError) after its box. An engine with a field outside
    // its range is refused first: a box (caption "Message") names the field
    // by the data-entry form's label, with its range (DimensionRangeProblem),
    // plat::EAbort is raised and nothing changes.
    void ShowEngine(const shed::KestrowEngine& current);
    // Another engine picked: "CLEAR  FORM" and "Animate" disabled.
    void EnginePicked();

    // ---- handlers ------------------------------------------------------------
    // EdLa_angChange: the new angle text; "Go" enabled, "Animate" disabled.
    void AngleChanged(const std::string& text);
    // BtGoClick: "Animate" enabled, the sweep at the angle text (results.txt,
    // labels, oval, valve.bin), then the return-crank and link labels. An
    // error abandons it and is shown in the error box (or, for a file that
    // cannot be written, only by its message box). True when it ran to its end.
    bool GoClick();
    // The same, with the error raised instead (plat::EConvertError for an
    // angle that is not a number, plat::EMathError for a fault, plat::EAbort
    // after the message box of a file that cannot be written).
    void Go();
    // A move of the live reverser: the sweep at the angle text, as "Go"
    // runs it (the labels, the oval, the return-crank and link labels, the
    // tables the animation reads), but neither results.txt nor valve.bin is
    // written. "Animate" is enabled (the tables are of the angle shown);
    // "Go" stays enabled, to write the files. The sweep is made on a fresh
    // gear loaded with the engine shown (the tables start empty, as for the
    // first "Go"), so that it depends on the angle only. No box is shown:
    // the texts of those "Go" would have shown (warnings) are returned, and
    // a fault is raised as by Go without its box.
    std::vector<std::string> LiveGo();
    // BtClearClick: empties the figure labels (not LbDieDef, not LbMid_deg);
    // the form blanks its picture.
    void ClearResults();

    // ---- what the form shows ---------------------------------------------------
    const std::string& AngleText() const { return angleText_; }
    const std::string& Text(ResultLabel label) const;
    bool GoEnabled() const { return goEnabled_; }
    bool AnimateEnabled() const { return animateEnabled_; }
    // The warnings of the last "Go" (a construction that found no point, a
    // valve position that did not settle), as their message boxes showed them.
    std::vector<std::string> Warnings() const;
    // True once a "Go" has run to its end for the engine shown.
    bool HasSweep() const { return hasSweep_; }
    // The figures of the last "Go", unrounded (the labels show them rounded).
    const SweepFigures& Figures() const { return gear_->Results(); }

    // ---- oval diagram of the last "Go" (world coordinates 0..1) ----------------
    // x = piston position / stroke + 0.5, y = travel / (6 steam laps) + 0.5.
    OvalPoint OvalCurvePoint(int step) const; // step 0..179
    const OvalLevels& Levels() const { return gear_->Oval().levels; }
    double OvalStroke() const; // the stroke of the diagram
    double OvalScale() const;  // 6 steam laps

    // ---- the solved gear, for the animation ----------------------------------
    // The engine as loaded (Mcrank is the stroke).
    const shed::KestrowEngine& Engine() const { return gear_->Engine(); }
    // Joint table cell of a step (0..179) of the last "Go".
    JointPosition Joint(int step, GearPoint point) const;
    // Piston displacement from mid-stroke (+ toward the front) and centred
    // valve travel of a step (0..180) of the last "Go".
    double PistonPosition(int step) const;
    double ValveTravel(int step) const;

    // The calculation behind the form (read-only), for tools and tests.
    const TValveGear& Gear() const { return *gear_; }

private:
    class Labels;
    void SetLabel(ResultLabel label, const std::string& text);
    std::string F(double v) const; // the forms' number format, 4 digits
    void ShowReturnCrankAndLink();

    plat::HeldBoxesUi ui_; // the boxes, held back during a live move
    IResultsFormView* view_ = nullptr;
    char separator_ = '.';
    std::string workDir_;
    plat::FileReplacer* replacer_;
    std::unique_ptr<Labels> labels_;
    std::unique_ptr<TValveGear> gear_;
    std::array<std::string, ResultLabelCount> text_;
    std::string angleText_;
    bool goEnabled_ = false;
    bool animateEnabled_ = false;
    bool hasSweep_ = false;
};

} // namespace kestrow
