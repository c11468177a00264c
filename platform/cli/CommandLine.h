// The command-line rules of both programs' front ends:
//  - the common options: --help (-h) prints the program's usage text,
//    --json prints one JSON object, --dir FOLDER names the working folder;
//  - a wrong command line: "<program>: <message naming the option>", an empty
//    line and the usage on standard error, exit status 2;
//  - a run that fails: "<program>: <message>" on standard error, status 1;
//  - a run that ended but said its results are not reliable (its warnings on
//    standard error, its output and files as for any run): status 3.
// The program adds its own options to App() before Parse.
#pragma once

#include "TextTools.h"
#include "UserInterface.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace plat::cli {

inline constexpr int ExitDone = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitUnreliable = 3;

struct CommonOptions {
    bool help = false;
    bool json = false;
    std::string dir; // empty: the current folder
};

class CommandLine {
public:
    CommandLine(std::string program, std::string usage);

    CLI::App& App() { return app_; }
    const CommonOptions& Common() const { return common_; }
    const std::string& Program() const { return program_; }

    // Adds an option taking one value; given twice, the last one counts.
    CLI::Option* AddValue(const std::string& name, std::string& into, const std::string& typeName);

    // Parses the command line; on a wrong one reports it to `err` and
    // returns false (the program then ends with ExitUsage).
    bool Parse(int argc, char** argv, std::ostream& err);

    // A wrong command line found after parsing; returns ExitUsage.
    int UsageError(std::ostream& err, const std::string& message) const;
    // After this, a wrong command line is told in one line and `hint` ("see
    // kestrow --design --help") on the next, in place of the usage text.
    void ShortUsageErrors(std::string hint) { hint_ = std::move(hint); }
    // The usage text on `out`; returns ExitDone.
    int Help(std::ostream& out) const;
    // A run that failed; returns ExitFailed.
    int Failure(std::ostream& err, const std::string& message) const;

    // `name` in the working folder.
    std::string InDir(const char* name) const { return plat::JoinPath(common_.dir, name); }

private:
    std::string program_, usage_, hint_;
    CLI::App app_;
    CommonOptions common_;
};

// `--threads N`: a whole number of worker threads, 1 .. 1024; false with the
// message naming the option and its range.
bool ThreadsOption(const std::string& text, int& threads, std::string& problem);

// Message boxes of a headless run: each is printed to `err` as
// "<program>: [caption] text" and answered OK, the error box as
// "<program>: error: text", the math-error box (captioned with the program's
// name) as "<program>: [<program>] text". Message and math-error texts are
// kept as warnings, in the order shown. The details of a box (its cause)
// follow as one more line, "<program>: cause: detail": a message box's
// after it, an error box's after it; a math-error box's cause is the cause
// of the fault that follows, so it is printed after that error box (when the
// error box has no cause of its own).
class ConsoleUi : public plat::IUserInterface {
public:
    ConsoleUi(std::string program, std::ostream& err) : program_(std::move(program)), err_(err) {}

    plat::Answer MessageBox(const std::string& text, const std::string& caption,
                            plat::Buttons buttons = plat::Buttons::Ok, const std::string& detail = {}) override;
    void ErrorBox(const std::string& text, const std::string& detail = {}) override;
    void MathErrorBox(const std::string& text, const std::string& detail = {}) override;

    const std::vector<std::string>& Warnings() const { return warnings_; }
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    std::string program_;
    std::ostream& err_;
    std::vector<std::string> warnings_;
    std::vector<std::string> errors_;
    std::string pendingCause_; // of the last math-error box, for the error box after it
};

} // namespace plat::cli
