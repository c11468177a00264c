// Everything the Prenmoor windows take from the calculation side, in one
// place: the engine store on eng_cyl.dat, the current engine record and the
// form's boxes as texts, the two result files and the performance run. The
// forms hold box texts and widgets only; every conversion, calculation and
// file row is made by the objects behind this link.
#pragma once

#include "EngineFields.h"
#include "PCalcUnit.h"
#include "PerfDisplay.h"
#include "ResultFiles.h"
#include "Shed.h"
#include "UserInterface.h"

#include <memory>
#include <string>

namespace prenmoor::gui {

// What a run hands to the windows.
using TCardData = prenmoor::TCardData;
using TValvePlotData = prenmoor::TValvePlotData;
using TFilmPlotData = prenmoor::TFilmPlotData;
using TEventMarks = prenmoor::TEventMarks;
using TDegreeArray = prenmoor::TDegreeArray;
using IPerformanceDisplay = prenmoor::IPerformanceDisplay;
// The engine-definition form's boxes as texts.
using TEngineFields = prenmoor::TEngineFields;

inline constexpr const char* EngineFileName = "eng_cyl.dat";

class TSessionLink {
public:
    // The store on eng_cyl.dat in the working folder (which may ask "Open
    // new file?"); the pick list receives the names LoadEngines reads.
    TSessionLink(plat::IUserInterface& ui, shed::IPickList& pickList);
    ~TSessionLink();
    TSessionLink(const TSessionLink&) = delete;
    TSessionLink& operator=(const TSessionLink&) = delete;

    int LoadEngines();
    void MakeCalculator();
    void SetDisplay(IPerformanceDisplay* display);

    // A pick: the engine of that name into the current engine record ("Engine
    // not found" and the record unchanged when there is none), then the boxes
    // showing the record.
    void PickEngine(const std::string& name, TEngineFields& fields, char sep);
    int Loco() const { return current_.Loco; }
    std::string CurrentName() const;
    // Results.txt and detail.txt started afresh with the current engine's
    // headings. False when they cannot be written.
    bool StartResultFiles();
    void CloseResultFiles();

    // The boxes into the current engine record and the form values; 1 when
    // the name box is empty (nothing read). Conversion errors propagate.
    int ReadEngineFields(const TEngineFields& fields, char sep);
    // The current engine record into the store (its boxes and messages).
    void SaveEngine();
    // Deletes the engine named `name` (at most 29 characters), which becomes
    // the current engine record's name.
    void DeleteEngine(const std::string& name);

    // The performance run of the current engine record at `speed`.
    void RunPerformance(double speed, bool outsideAdmission, char sep);

    const shed::PrenmoorEngine& Current() const { return current_; }
    const TFormValues& FormValues() const { return values_; }

private:
    plat::IUserInterface& ui_;
    shed::TShed<shed::PrenmoorEngine> store_;
    shed::PrenmoorEngine current_{};
    TFormValues values_;
    TResultFiles files_;
    std::unique_ptr<TPCalcUnit> calc_;
    IPerformanceDisplay* display_ = nullptr;
};

} // namespace prenmoor::gui
