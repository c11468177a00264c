// The valve-gear kinematics of Kestrow: the mid-gear construction of a radial
// (link and combination lever) valve gear, the solution of every joint for a
// crank step, the sweep of one revolution with its valve events, the text
// table results.txt and the valve travel file valve.bin.
//
// TValveGear is the calculation that the results form owns. It holds the
// engine values, the mid-gear values, the per-step tables and every figure
// of the form; the form (and the headless sweep) read them from here. The
// texts of the form's labels are kept here too, under the labels' names, and
// an optional IResultsView hears of every label change and of the moment the
// oval diagram is to be drawn.
//
// Everything is computed exactly as the construction is described: pi is
// 3.14159265, the tables have 181 rows that start zeroed and keep a cell's
// old value when a construction finds no point, step 0 is solved twice in a
// sweep. Floating-point faults (fp::Div, fp::Sqrt, ...) abandon the running
// operation with a plat::EMathError.
#pragma once

#include "EngineRecords.h"
#include "UserInterface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrow {

// The 17 gear points: columns of the joint table. 8 and 10 are never written.
enum GearPoint : int {
    CrankCentre = 0,
    ReturnCrankPin = 1,
    Crosshead = 2,
    DropArmPin = 3,
    LeverFoot = 4,
    ValvePin = 5,
    RadiusRodPin = 6,
    CrankPin = 7,
    SuspensionPin = 9,
    TailPin = 11,
    Trunnion = 12,
    ArmEnd = 13,
    Weighshaft = 14,
    Die = 15,
    SlotCentre = 16,
};

inline constexpr int PointCount = 17;
inline constexpr int TableRows = 181;       // steps 0..180
inline constexpr int StepsPerRevolution = 180; // 2 degrees a step
inline constexpr int TravelTableSize = 195; // the content of valve.bin
inline constexpr int EventCount = 8;
inline constexpr int MaxValvePasses = 10000; // bound of the valve iteration

// pi as the gear calculation takes it, and pi/2.
inline constexpr double Pi = 3.14159265;
inline constexpr double HalfPi = 1.570796325;

// Order of the events in EventPos, EventPercent and valve.bin.
enum ValveEvent : int {
    CompressionFront = 0,
    AdmissionFront = 1,
    CutOffFront = 2,
    ReleaseFront = 3,
    CompressionBack = 4,
    AdmissionBack = 5,
    CutOffBack = 6,
    ReleaseBack = 7,
};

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

// Text shown for a valve event that does not happen in the revolution.
inline constexpr const char* EventNotFoundText = "none";

// Values written to valve.bin for an event that does not happen in the
// revolution: an admission and a cut-off that never happen are written as 0
// (the port never opens to steam, so steam is admitted over no part of the
// stroke); a release and a compression that never happen are written as 100
// (the port never opens to exhaust, so the end stays closed to the end of
// the stroke).
double NotFoundEventPercent(int event);

// The constructions that can find no point, as the warnings name them.
enum class Construction : int { None, TailPin, LeverFoot, SuspensionPin, Die, MidGearArmEnd };

// The results form's side: told of every label text and asked to draw the
// oval diagram (the frame, the lap and port lines and the curve, whose world
// coordinates TValveGear has just computed).
class TValveGear;
class IResultsView {
public:
    virtual ~IResultsView() = default;
    virtual void LabelChanged(ResultLabel label, const std::string& text) = 0;
    virtual void DrawOval(const TValveGear& gear) = 0;
};

// Where the sweep writes results.txt and valve.bin: one file at a time is
// opened (created or truncated), written and closed. The default writes to
// the disk; tests put failures in its place.
class IFileWriter {
public:
    virtual ~IFileWriter() = default;
    // False when the file cannot be opened (nothing is written then).
    virtual bool Open(const std::string& path) = 0;
    // False when the data could not be written.
    virtual bool Write(const void* data, std::size_t size) = 0;
    // Closes the file; false when what was written did not reach it.
    virtual bool Close() = 0;
};

// Files on the disk, created or truncated as by fopen(path, "wb"), written
// whole and closed.
class DiskFileWriter : public IFileWriter {
public:
    ~DiskFileWriter() override;
    bool Open(const std::string& path) override;
    bool Write(const void* data, std::size_t size) override;
    bool Close() override;

private:
    int fd_ = -1;
};

struct OvalPoint {
    double x = 0; // piston position / stroke + 0.5
    double y = 0; // valve travel / (6 steam laps) + 0.5
};

class TValveGear {
public:
    explicit TValveGear(plat::IUserInterface& ui, IResultsView* view = nullptr);
    TValveGear(const TValveGear&) = delete;
    TValveGear& operator=(const TValveGear&) = delete;

    // ---- operations --------------------------------------------------------

    // Takes the engine, builds the mid-gear geometry, writes LbMid_deg and
    // returns MidGearArmAngle (radians).
    double LoadEngine(const shed::KestrowEngine& record);

    // One "Go": the angle text as typed in EdLa_ang (degrees, relative to mid
    // gear, positive downward). Solves the revolution, writes results.txt,
    // shows the results and writes valve.bin. A text that is not a number
    // raises plat::EConvertError before anything is done; a floating-point
    // fault abandons the sweep where it happens; a results or valve file that
    // cannot be written shows its message box and abandons the sweep with
    // plat::EAbort. Warnings (a construction with no point, a valve position
    // that does not settle) are shown at the end of the sweep.
    void RunSweep(const std::string& angleText);

    // What the "Go" button writes after the sweep: the return-crank angle
    // texts, the link extremes and the return-crank length.
    void ShowReturnCrankAndLink();

    // "CLEAR  FORM": empties the figure labels (not LbDieDef, not LbMid_deg).
    void ClearResults();

    // Writes a label's text (the data-entry form empties some on its way here).
    void SetLabelText(ResultLabel label, const std::string& text) { SetLabel(label, text); }

    // Solves every point of the current Step and stores row Step of the joint
    // table, entry Step of the piston position and valve travel tables.
    void SolveStep(int direction);
    void SolveLink(int direction);
    void SolveValve();
    void PlaceCombinationLever(double x);
    double RadiusRodError();

    // SolveStep for Step = 0 to 179 (the revolution of a sweep).
    void SolveRevolution(int direction);

    // Sweep parts.
    void ShowResults();
    void FindValveEvents(double (&eventPos)[EventCount]);
    void FindTravelExtremes();

    // The two constructions. Each returns 1 and writes P when it found a
    // point, 0 when there is none (P then keeps what it held).
    // Circles: P with |P - C0| = r0 and |P - C1| = r1; selector 1 takes the
    // solution clockwise of C0->C1 seen from C0, selector 0 the other.
    static int IntersectCircles(plat::IUserInterface& ui, int selector, double& px, double& py,
                                double r1, double x1, double y1, double r0, double x0, double y0);
    // Line through A and B with the circle of radius r about C; selector 1
    // takes the root of smaller x, selector 0 the larger.
    static int IntersectLineCircle(plat::IUserInterface& ui, int selector, double& px, double& py,
                                   double r, double cx, double cy, double ax, double ay, double bx,
                                   double by);

    // Oval diagram point of step i (also used by the animation).
    OvalPoint OvalCurvePoint(int i) const;

    // ---- files -------------------------------------------------------------

    // Folder of results.txt and valve.bin: empty for the working directory.
    std::string WorkDir;
    // Writes the two files; to the disk unless replaced.
    IFileWriter* FileWriter = &diskWriter_;
    // The user's decimal separator for the angle text.
    char DecimalSeparator = '.';

    // ---- engine values (the record's; Mcrank holds the stroke, twice the
    // main crank radius) --------------------------------------------------
    shed::EngineName Name{};
    double Conrod = 0, Mcrank = 0, Rcrank = 0, CrtoLt = 0, CrtoLtv = 0, CrtoLa = 0, CrtoLav = 0;
    double TtoT = 0, Bset = 0, Radrod = 0, Larm = 0, Alink = 0, Dlink = 0, LetoDa = 0, PrVs = 0;
    double Comb = 0, CombTop = 0, Slap = 0, Elap = 0, Port = 0;
    std::int32_t ValveType = 0, RadiusRodType = 0;
    double Susp = 0, Susploc = 0;

    // ---- mid-gear values ---------------------------------------------------
    double MidGearRodAngle = 0;     // alpha, radians
    double MidGearArmAngle = 0;     // mu, radians, positive: arm below the weighshaft
    double MidGearArmAngleDeg = 0;  // mu in degrees
    double EccRodLength = 0;
    double ReturnCrankAngle = 0;    // rho, radians
    double ReturnCrankLength = 0;
    int SuspensionSide = 0;
    double MidArmEndX = 0, MidArmEndY = 0; // lifting-arm end in mid gear

    // ---- sweep values ------------------------------------------------------
    double ArmAngle = 0; // radians, relative to mid gear, positive downward
    int Direction = 0;   // +1 or -1
    int Step = 0;
    double DieDeflection = 0;
    double LinkAngle = 0, LinkMin = 0, LinkMax = 0; // radians, clockwise positive
    double TravelCentre = 0;
    // The events of the last sweep (order of ValveEvent). An event that does
    // not happen in the revolution is not found: its EventPos stays 0, its
    // EventPercent is NotFoundEventPercent and its label shows "none".
    double EventPos[EventCount] = {};
    double EventPercent[EventCount] = {};
    bool EventFound[EventCount] = {};
    double TravelMax = 0, TravelMin = 0;
    double LeadBack = 0, LeadFront = 0;
    double PortOpeningBack = 0, PortOpeningFront = 0; // capped at Port

    // ---- tables ------------------------------------------------------------
    double X[TableRows][PointCount] = {}; // joint table
    double Y[TableRows][PointCount] = {};
    double PistonPos[TableRows] = {};     // displacement from mid-stroke
    double Travel[TravelTableSize] = {};  // valve travel table (valve.bin)

    // ---- oval diagram (world coordinates 0..1) ----------------------------
    double OvalStroke = 0, OvalScale = 0; // stroke and 6 steam laps
    double OvalLapHigh = 0, OvalLapLow = 0, OvalPortHigh = 0, OvalPortLow = 0;
    OvalPoint OvalCurve[StepsPerRevolution] = {};

    // ---- label texts -------------------------------------------------------
    std::array<std::string, ResultLabelCount> LabelText;
    const std::string& Text(ResultLabel label) const { return LabelText[static_cast<int>(label)]; }

    // ---- sweep diagnostics -------------------------------------------------
    // Passes of the valve iteration at each step of the last sweep.
    int ValvePasses[StepsPerRevolution] = {};
    // First step of the last sweep at which a construction found no point
    // (-1: none) and which; first step that did not settle (-1: none).
    int FirstUnassembledStep = -1;
    Construction FirstUnassembledConstruction = Construction::None;
    int FirstUnsettledStep = -1;
    // How many steps of the last revolution, from step 0 on, were solved
    // several side by side (the rest one after the other, from the group
    // where a domain error or a fault was met), and whether that was all.
    int SideBySideSteps = 0;
    bool LastRevolutionSideBySide = false;

    plat::IUserInterface& Ui() const { return ui_; }

private:
    // Solutions of the link for each crank step and sense of rotation, kept
    // while the engine values that they depend on stay the same. Only steps
    // whose constructions all found their point are kept, so a step that
    // keeps an old cell is always solved afresh.
    struct LinkKey {
        std::uint64_t bits[9];
        bool operator==(const LinkKey&) const = default;
    };
    struct LinkSolution {
        bool valid;
        double rcx, rcy, tailX, tailY, linkAngle, slotX, slotY;
    };
    LinkKey CurrentLinkKey() const;
    void SolveStepHead(int s, int direction);
    void SolveStepTail(int s);
    void SolveLinkAt(int s, int direction);
    void SolveValveAt(int s);
    static constexpr int Lanes = 4; // steps solved side by side
    static_assert(StepsPerRevolution % Lanes == 0);
    void SolveValveLanes(int first);
    void PlaceLever(int s, double x);
    double RodError(int s);
    double ValvePass(int s, double x); // PlaceLever and RodError
    void PlaceLeverAt(int s, double x, double& rx, double& ry);
    double RodErrorAt(int s, double rx, double ry);

    // The side-by-side revolution gives way to one step after the other on a
    // domain error or a fault; its boxes would come at the wrong time, so it
    // gives way on any box.
    struct FastPathAbort {};
    class FastUi : public plat::IUserInterface {
    public:
        plat::Answer MessageBox(const std::string&, const std::string&, plat::Buttons) override;
        void ErrorBox(const std::string&) override;
        void MathErrorBox(const std::string&) override;
    };
    void UpdateLinkMinMax();

    // A group of steps as it was before it was tried side by side.
    struct SavedGroup {
        double x[Lanes][PointCount];
        double y[Lanes][PointCount];
        double pistonPos[Lanes];
        double linkAngle, linkMin, linkMax;
    };
    void SaveGroup(int first);
    void RestoreGroup(int first);
    SavedGroup saved_{};

    void SetLabel(ResultLabel label, const std::string& text);
    std::string F(double v) const; // the 4-significant-digit number format
    void NoteMissing(int s, Construction c);
    void RecordMissing(int s, Construction c);
    void FinishValve(int s, double x, int passes, Construction missing, bool settled);
    void WriteResultsFile();
    void WriteValveFile();

    plat::IUserInterface& ui_;
    IResultsView* view_;
    DiskFileWriter diskWriter_;
    FastUi fastUi_;
    plat::IUserInterface* solveUi_ = &ui_; // the box of a domain error in a solution
    bool fastMode_ = false;
    LinkKey linkKey_{};
    LinkSolution linkCache_[2][StepsPerRevolution] = {};
    std::uint64_t psiBits_ = 0;   // lifting-arm angle of sinPsi_ and cosPsi_
    bool psiKnown_ = false;
    double sinPsi_ = 0, cosPsi_ = 0;
    std::string resultsText_;     // results.txt while it is written
    bool inSweep_ = false;
    Construction* passMissing_ = nullptr; // the construction missing in this valve pass
    Construction stepMissing_[StepsPerRevolution] = {}; // per step, in the fast sweep
    bool stepUnsettled_[StepsPerRevolution] = {};
};

// The warning texts, for the headless sweep and the tests.
std::string UnassembledWarning(int step, Construction c);
std::string UnsettledWarning(int step);

} // namespace kestrow
