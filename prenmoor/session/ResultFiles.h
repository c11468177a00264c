// The two running result files of Prenmoor: "Results.txt" (one row per
// performance run) and "detail.txt" (one row per crank degree of the back end
// per run). A pick of an engine starts both afresh with their heading lines;
// each run appends its rows. Lines end with CR LF, numbers use a full stop as
// decimal separator whatever the locale.
#pragma once

#include "AtomicFile.h"
#include "FileLock.h"
#include "PCalcUnit.h"

#include <string>
#include <vector>

namespace prenmoor {

// printf-style "%W.Pf" (W the least width, P the decimals) in the C locale.
std::string FormatFixed(double v, int width, int precision);

// The heading lines, each with its CR LF.
std::string ResultsHeadingLine(const std::string& engineName); // "Engine: ..."
std::string ResultsColumnLine();
std::string ResultsUnitLine();
std::string DetailColumnLine();

// The row of Results.txt of a run: front cut-off, speed, steam consumption
// (plain and modified), horsepower, blastpipe pressure, tractive effort, MEP,
// efficiency and cover temperature.
std::string ResultRowText(const TPerformance& performance);

// One row of detail.txt: angle, film, wall temperature difference, piston
// position, condensation term, pressure ratio, cover temperature.
std::string DetailRowText(int angle, double thick, double delT, double xi, double cond, double p, double cover);

// The lock that keeps two programs from writing Results.txt and detail.txt
// of one folder at once is FileLock's for this name in the folder: the
// empty file "prenmoor-results.lock".
inline constexpr const char* ResultsPairName = "prenmoor-results";

// Where the rows of the runs before a start are kept: a start that would
// empty files holding rows of runs (more lines than their headings) first
// puts both, as they are, in place as these two (replacing the pair kept
// before). Files with their headings alone are emptied without that, so the
// kept pair stays that of the last engine that was run.
inline constexpr const char* ResultsPrevName = "Results.prev.txt";
inline constexpr const char* DetailPrevName = "detail.prev.txt";

class TResultFiles {
public:
    // How the rows of a session reach the files.
    enum class Writing {
        // The form: a pick empties both files and keeps them open, each run
        // appends its rows as it ends. The working folder's lock on the
        // files is held while they are open.
        Appended,
        // The command line: the rows are kept until Finish, which puts both
        // files in place whole, so a session that fails or is killed leaves
        // the old files as they were.
        Whole,
    };

    // `replacer` writes every byte (tests give one that fails).
    explicit TResultFiles(plat::FileReplacer& replacer = plat::FileReplacer::Default());
    TResultFiles(const TResultFiles&) = delete;
    TResultFiles& operator=(const TResultFiles&) = delete;
    ~TResultFiles();

    // Starts "Results.txt" and "detail.txt" in `folder` (empty: the working
    // directory) afresh with the heading lines of `engineName`, closing the
    // files of an earlier start first; rows of runs in them are kept as
    // ResultsPrevName and DetailPrevName (Appended: here; Whole: by Finish,
    // together with the new files). Appended: both are opened and their
    // rows kept before either is emptied. Whole: both are checked to be
    // replaceable. False when either cannot be written, the rows cannot be
    // kept, or another program holds the files longer than FileLock's wait;
    // neither file has then been touched and Problem() says why.
    bool Start(const std::string& folder, const std::string& engineName, Writing how = Writing::Appended);
    // The rows of one run: its row of Results.txt and its rows of
    // detail.txt. Appended, they are written at once; when a write fails
    // both files are cut back to the end of the run before (no part rows)
    // and the result is false with Problem(). Whole, they are kept.
    bool AppendRun(const std::string& resultRow, const std::string& detailRows);
    // Whole: puts both files in place, under the folder's lock (the old
    // files stay whole when that fails). Appended: closes them. False with
    // Problem().
    bool Finish();
    // Closes the files (an appended file whose closing the system reports
    // as failed gives false with Problem()); whole rows not finished are
    // dropped.
    bool Close();
    bool IsOpen() const { return started_; }
    Writing How() const { return how_; }
    // What went wrong last: the file and the system's reason
    // ("detail.txt: No space left on device").
    const std::string& Problem() const { return problem_; }

private:
    bool Fail(const std::string& problem);
    bool Write(int fd, const std::string& path, const std::string& text);

    plat::FileReplacer& replacer_;
    Writing how_ = Writing::Appended;
    bool started_ = false;
    // The rows of the runs in the files now, as the pair to keep, added to
    // `keep` (nothing when they hold none); false with Problem() when they
    // cannot be read.
    bool RowsToKeep(std::vector<plat::NewFile>& keep);

    std::string folder_, resultsPath_, detailPath_, pairPath_;
    int results_ = -1, detail_ = -1;       // Appended: the open files
    std::string resultsText_, detailText_; // Whole: the kept contents
    plat::FileLock lock_;
    std::string problem_;
};

} // namespace prenmoor
