// The two running result files of Prenmoor: "Results.txt" (one row per
// performance run) and "detail.txt" (one row per crank degree of the back end
// per run). A pick of an engine starts both afresh with their heading lines;
// each run appends its rows. Lines end with CR LF, numbers use a full stop as
// decimal separator whatever the locale.
#pragma once

#include <cstdio>
#include <string>

namespace prenmoor {

// printf-style "%W.Pf" (W the least width, P the decimals) in the C locale.
std::string FormatFixed(double v, int width, int precision);

// The heading lines, each with its CR LF.
std::string ResultsHeadingLine(const std::string& engineName); // "Engine: ..."
std::string ResultsColumnLine();
std::string ResultsUnitLine();
std::string DetailColumnLine();

// One row of Results.txt.
struct TResultRow {
    double CutOff = 0;       // %, front cut-off of the valve travel
    double Speed = 0;        // mph or rpm as entered
    double SteamCons = 0;    // lb/hr
    double SteamConsMod = 0; // lb/hr, 0 when the admission ratio is 1 or more
    double Ihp = 0;
    double BackPsig = 0;     // blastpipe pressure, psig
    double TractiveEffort = 0; // lb, 0 for a stationary engine
    double Mep = 0;          // psi
    double Efficiency = 0;   // %
    double Cover = 0;        // deg C
};

std::string ResultRowText(const TResultRow& row);

// One row of detail.txt: angle, film, wall temperature difference, piston
// position, condensation term, pressure ratio, cover temperature.
std::string DetailRowText(int angle, double thick, double delT, double xi, double cond, double p,
                          double cover);

class TResultFiles {
public:
    TResultFiles() = default;
    TResultFiles(const TResultFiles&) = delete;
    TResultFiles& operator=(const TResultFiles&) = delete;
    ~TResultFiles();

    // Closes the files if open, opens "Results.txt" and "detail.txt" in
    // `folder` (empty: the working directory), empties them and writes the
    // heading lines. Both are opened before either is emptied: false when
    // either cannot be written, and then neither has been touched.
    bool Start(const std::string& folder, const std::string& engineName);
    void Close();
    bool IsOpen() const { return results_ != nullptr && detail_ != nullptr; }

    void AppendResult(const std::string& text);
    void AppendDetail(const std::string& text);
    // Hands what was appended to the operating system, so other programs see
    // the rows of a finished run while the files stay open.
    void Flush();

private:
    std::FILE* results_ = nullptr;
    std::FILE* detail_ = nullptr;
};

} // namespace prenmoor
