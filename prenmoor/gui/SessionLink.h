// Everything the Prenmoor windows take from the calculation side, in one
// place: the engine store on eng_cyl.dat and the performance session (the
// current engine record, the pick that starts the result files, "Get
// Performance" and its run). The forms hold box texts and widgets only; every
// conversion, calculation and file row is made behind this link.
#pragma once

#include "EngineBoxes.h"
#include "PerformanceDisplay.h"
#include "RunSession.h"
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
    // The engines of the file as it is now (the caller empties the list).
    int ReloadEngines();
    // The calculator and the state kept around the current engine record.
    void MakeCalculator(char decimalSeparator);
    void SetDisplay(IPerformanceDisplay* display);

    // A pick: the engine of that name becomes the current engine record
    // ("Engine not found" and the record as it was when there is none), the
    // boxes show it and the result files start afresh. False when the result
    // files cannot be written.
    bool PickEngine(const std::string& name, TEngineFields& fields);
    int Loco() const;
    // Why the result files could not be started (the file and the reason).
    const std::string& ResultFilesProblem() const;
    // Closes them; a failure is shown in a box.
    void CloseResultFiles();

    // ReadEngineFields: the boxes into the current engine record (and the
    // cover temperature and blast coefficient beside it); 1 when the name
    // box is empty (nothing read), else 0. Conversion errors propagate.
    int ReadEngineFields(const TEngineFields& fields);
    // The current engine record into the store.
    void SaveEngine();
    // Names the current engine record `name` (at most 29 characters) and
    // deletes the stored engine of that name.
    void DeleteEngine(const std::string& name);

    // "Get  Performance" with the boxes as they stand.
    void GetPerformance(const TEngineFields& fields, bool outsideAdmission);

    const shed::PrenmoorEngine& Current() const;

private:
    plat::IUserInterface& ui_;
    shed::TShed<shed::PrenmoorEngine> store_;
    char sep_ = '.';
    std::unique_ptr<TPerformanceSession> session_;
};

} // namespace prenmoor::gui
