// What the engine-definition form and the headless run share: one
// performance run of an engine record at a speed and cover temperature
// (TRunSession), and the form's own state around it (TPerformanceSession):
// the current engine record, the cover temperature and blast coefficient
// kept beside it, the pick of an engine that starts the result files afresh,
// and "Get  Performance".
//
// Errors abandon the call as they abandon an event handler (conversion
// errors, floating-point faults, plat::EAbort after a message box): call
// these inside plat::RunHandler.
#pragma once

#include "EngineBoxes.h"
#include "EngineRecords.h"
#include "PCalcUnit.h"
#include "PerformanceDisplay.h"
#include "ResultFiles.h"
#include "UserInterface.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace prenmoor {

// A finished run: its figures, the display's texts as the run left them (in
// the order it set them), and what the card and the two plot windows draw.
struct TRunOutcome {
    TPerformance Figures; // unrounded
    std::vector<std::pair<std::string, std::string>> Texts;
    TCardData Card;
    TValvePlotData Valve;
    TFilmPlotData Film;

    // The latest text of a control; empty when the run did not set it.
    std::string Text(const std::string& control) const;
};

// The display texts of a finished run's figures, in the order shown, each
// number with 3 significant digits and the decimal separator `sep`.
std::vector<std::pair<std::string, std::string>> FigureTexts(const TPerformance& performance, char sep);

// What keeps a request from running, or empty: the engine's first field
// outside its range, named by the form's label (EngineRangeProblem), then a speed, cover temperature or
// (for a locomotive) blast coefficient outside the range of RunNumbers.h, or
// a cover temperature above the engine's steam temperature.
std::string RunRequestProblem(const TRunRequest& request);

// What makes the figures of a finished run no engine's, or empty: a steam
// consumption (plain or modified), horsepower, efficiency, MEP or tractive
// effort that is negative or not finite, or an efficiency over 100 %. The
// message names the run (engine and speed) and the figure.
std::string FiguresProblem(const TRunRequest& request, const TPerformance& performance);

class TRunSession {
public:
    // Runs in `folder` (empty: the working directory), which holds valve.bin
    // and BINPSTM.BIN and receives Results.txt and detail.txt.
    explicit TRunSession(plat::IUserInterface& ui, std::string folder = {});
    ~TRunSession();
    TRunSession(const TRunSession&) = delete;
    TRunSession& operator=(const TRunSession&) = delete;

    // The performance display the run shows itself on while it runs (texts,
    // busy cursor, card, plot data); null: none.
    void SetDisplay(IPerformanceDisplay* display);
    // The decimal separator of the numbers the display shows.
    void SetDecimalSeparator(char sep);
    char DecimalSeparator() const { return sep_; }
    const std::string& Folder() const { return folder_; }

    // How the result files are written (the safe replacement unless a test
    // gives one that fails); closes files already started.
    void SetFileReplacer(plat::FileReplacer& replacer);

    // Starts Results.txt and detail.txt afresh with the heading lines of
    // `engineName` (a pick of an engine), written as `how` says. False when
    // either cannot be written or another program holds them;
    // ResultFilesProblem() says why and neither file is then touched.
    bool StartResultFiles(const std::string& engineName, TResultFiles::Writing how = TResultFiles::Writing::Appended);
    // Closes them; a failure is shown in a box and gives false.
    bool CloseResultFiles();
    // Puts files written whole in place (appended ones are closed); false
    // with ResultFilesProblem() when they cannot be, the old files then
    // being as they were.
    bool FinishResultFiles();
    bool ResultFilesOpen() const { return files_->IsOpen(); }
    const std::string& ResultFilesProblem() const { return files_->Problem(); }

    // One performance run. Appends its rows to the result files when they
    // are started; shows a warning box when degrees could not be integrated.
    // A request that RunRequestProblem refuses, and a run whose figures
    // FiguresProblem refuses, show that message (caption "Message") and
    // abandon the call with plat::EAbort: nothing is shown or written.
    TRunOutcome Run(const TRunRequest& request);

    // The calculator, as the last run left it (histories, constants).
    const TPCalcUnit& Calculator() const { return *calc_; }

private:
    class Shown;

    plat::IUserInterface& ui_;
    std::string folder_;
    char sep_ = '.';
    IPerformanceDisplay* display_ = nullptr;
    std::unique_ptr<TResultFiles> files_;
    std::unique_ptr<TPCalcUnit> calc_;
};

// The engine-definition form's state around its boxes.
class TPerformanceSession {
public:
    explicit TPerformanceSession(plat::IUserInterface& ui, std::string folder = {});

    TRunSession& Runs() { return runs_; }
    void SetDisplay(IPerformanceDisplay* display)
    {
        runs_.SetDisplay(display);
        display_ = display;
    }
    void SetDecimalSeparator(char sep) { runs_.SetDecimalSeparator(sep); }
    void SetOutsideAdmission(bool outside) { outside_ = outside; }
    // Every run takes this table, read from valve.bin once, in place of
    // reading the file again (null: each run reads valve.bin).
    void SetValveSnapshot(const shed::ValveTable* valve) { snapshot_ = valve; }

    // A pick: `engine` becomes the current engine record, `fields` show it
    // and the result files start afresh with its name, written as `how`
    // says. False when the result files cannot be written (the record and
    // boxes are taken all the same; Runs().ResultFilesProblem() says why).
    bool Pick(const shed::PrenmoorEngine& engine, TEngineFields& fields,
              TResultFiles::Writing how = TResultFiles::Writing::Appended);

    // "Get  Performance": the speed (and then the cover temperature) typed
    // in `fields` go onto the display; without both the note "Set Speed and
    // Cover Temperature" is shown and nothing runs (nullopt). Then the boxes
    // are read into the current engine record (nothing is read when the name
    // box is empty) and the run is made with the cover temperature and blast
    // coefficient as they then stand.
    std::optional<TRunOutcome> GetPerformance(const TEngineFields& fields);

    // "Save Current Engine" reads the boxes into the current engine record
    // (1, nothing read, when the name box is empty); "Delete Current Engine"
    // names it from the name box. The store is then given Engine().
    int ReadFields(const TEngineFields& fields);
    void SetEngineName(const std::string& name);

    const shed::PrenmoorEngine& Engine() const { return engine_; }
    const TFormValues& FormValues() const { return values_; }
    double Speed() const { return speed_; }

private:
    plat::IUserInterface& ui_;
    TRunSession runs_;
    IPerformanceDisplay* display_ = nullptr;
    shed::PrenmoorEngine engine_{};
    TFormValues values_;
    double speed_ = 0;
    bool outside_ = false;
    const shed::ValveTable* snapshot_ = nullptr;
};

} // namespace prenmoor
