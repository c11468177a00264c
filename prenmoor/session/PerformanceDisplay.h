// What a performance run shows: the texts of the performance display (by
// control name), the busy cursor, the indicator card with its event marks,
// and the per-degree data of the pressure and film plot windows. The windows
// implement IPerformanceDisplay; tests and the headless run use
// TRecordingDisplay, which keeps everything it is given.
#pragma once

#include "PrenmoorKeys.h"
#include "ValveTravel.h"

#include <array>
#include <map>
#include <string>

namespace prenmoor {

// The display's controls that show a run's figures, each with the key of its
// figure (PrenmoorKeys.h), in the order the command line's JSON lists them.
struct TDisplayFigure {
    const char* control;
    const plat::FigureKey* key;
};
inline constexpr std::array<TDisplayFigure, 19> DisplayFigures{{
    {"EdSpeed", &keys::Speed},        {"LblSpeed", &keys::SpeedUnit},  {"Ed_Tcover", &keys::Cover},
    {"EdCutoff", &keys::CutoffFront}, {"LbBackCo", &keys::CutoffBack}, {"R_Stcons", &keys::Steam},
    {"LbStmV", &keys::SteamModified}, {"R_Ihp", &keys::Ihp},           {"R_Effy", &keys::Efficiency},
    {"R_Bpress", &keys::Blastpipe},   {"R_Mep", &keys::Mep},           {"R_Teff", &keys::TractiveEffort},
    {"R_MepF", &keys::MepFront},      {"R_MepB", &keys::MepBack},      {"R_StmF", &keys::SteamFront},
    {"R_StmB", &keys::SteamBack},     {"EdSonic", &keys::BlastFlow},   {"EdCrit", &keys::InletFlow},
    {"EdCret", &keys::ExhaustFlow},
}};

// Per-degree arrays are indexed by crank degree; entries 1 ... 359 are filled.
using TDegreeArray = std::array<double, 360>;

// The indicator card of both ends (P against X), drawn on the display's card.
struct TCardData {
    double AtmosRatio = 0; // reference pressure of the exhaust / chest pressure
    TEventMarks Front;
    TEventMarks Back;
    TDegreeArray FrontX{}, FrontP{};
    TDegreeArray BackX{}, BackP{};
    std::string Run;     // the engine and the speed of the run ("Pacific 20x28, 40 mph")
    double ChestMPa = 0; // the steam-chest pressure the ratios are taken to, absolute
    bool operator==(const TCardData&) const = default;
};

// "Pressure near  Front & Back DC".
struct TValvePlotData {
    TDegreeArray BackX{}, BackP{};
    TDegreeArray FrontX{}, FrontP{};
    double FrontAdmission = 0; // fraction of stroke
    double BackAdmission = 0;
    double AtmosRatio = 0;
    std::string Run;
    double ChestMPa = 0;
    bool operator==(const TValvePlotData&) const = default;
};

// "Water Film thickness (mm)".
struct TFilmPlotData {
    TDegreeArray BackX{}, BackFilmMm{};
    TDegreeArray FrontX{}, FrontFilmMm{};
    std::string Run;
    bool operator==(const TFilmPlotData&) const = default;
};

class IPerformanceDisplay {
public:
    virtual ~IPerformanceDisplay() = default;

    // Brings the performance display to the screen.
    virtual void Show() = 0;
    // Sets the text of one of the display's controls ("R_Ihp", "EdCrit", ...).
    virtual void SetText(const std::string& control, const std::string& text) = 0;
    // The hourglass cursor while a run computes (on), the saved cursor after (off).
    virtual void SetBusy(bool busy) = 0;
    // Draws the card over whatever the card image holds.
    virtual void DrawIndicatorCard(const TCardData& card) = 0;
    // Replaces the data of the two plot windows (drawn when their buttons ask).
    virtual void SetValvePlot(const TValvePlotData& data) = 0;
    virtual void SetFilmPlot(const TFilmPlotData& data) = 0;
};

// Keeps the latest text of every control and the latest plot data.
class TRecordingDisplay : public IPerformanceDisplay {
public:
    std::map<std::string, std::string> texts;
    int shown = 0;
    bool busy = false;
    int busyChanges = 0;
    int cardsDrawn = 0;
    TCardData card;
    TValvePlotData valve;
    TFilmPlotData film;

    void Show() override { ++shown; }
    void SetText(const std::string& control, const std::string& text) override { texts[control] = text; }
    void SetBusy(bool b) override
    {
        busy = b;
        ++busyChanges;
    }
    void DrawIndicatorCard(const TCardData& c) override
    {
        card = c;
        ++cardsDrawn;
    }
    void SetValvePlot(const TValvePlotData& d) override { valve = d; }
    void SetFilmPlot(const TFilmPlotData& d) override { film = d; }

    // The text of a control; empty when it was never set.
    std::string Text(const std::string& control) const
    {
        const auto it = texts.find(control);
        return it == texts.end() ? std::string() : it->second;
    }
};

} // namespace prenmoor
