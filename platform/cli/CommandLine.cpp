/*
 * Parses the options common to the front ends and turns outcomes into messages and exit statuses.
 * Parse sends both CLI11's exceptions and leftover arguments through UsageError, so they look
 * alike. ConsoleUi prints boxes as lines instead of showing them and keeps their texts for the
 * caller.
 */
#include "CommandLine.h"

#include "NumFmt.h"

#include <cstdlib>

namespace plat::cli {

CommandLine::CommandLine(std::string program, std::string usage)
    : program_(std::move(program)), usage_(std::move(usage)), app_(program_)
{
    // CLI11's built-in flag would otherwise hold these names already, and adding them below would
    // throw.
    app_.set_help_flag(); // --help prints the program's own usage text
    app_.allow_extras();  // reported below, naming the first one
    app_.add_flag("-h,--help", common_.help);
    app_.add_flag("--json", common_.json);
    AddValue("--dir", common_.dir, "FOLDER");
}

CLI::Option* CommandLine::AddValue(const std::string& name, std::string& into, const std::string& typeName)
{
    return app_.add_option(name, into)->type_name(typeName)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

bool CommandLine::Parse(int argc, char** argv, std::ostream& err)
{
    try {
        app_.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        UsageError(err, e.what());
        return false;
    }
    const std::vector<std::string> extras = app_.remaining();
    if (!extras.empty()) {
        UsageError(err, "unknown argument '" + extras.front() + "'");
        return false;
    }
    return true;
}

int CommandLine::UsageError(std::ostream& err, const std::string& message) const
{
    if (!hint_.empty())
        err << program_ << ": " << message << '\n' << hint_ << '\n';
    else
        err << program_ << ": " << message << "\n\n" << usage_;
    return ExitUsage;
}

int CommandLine::Help(std::ostream& out) const
{
    out << usage_;
    return ExitDone;
}

int CommandLine::Failure(std::ostream& err, const std::string& message) const
{
    err << program_ << ": " << message << '\n';
    return ExitFailed;
}

bool ThreadsOption(const std::string& text, int& threads, std::string& problem)
{
    char* stop = nullptr;
    const long n = std::strtol(text.c_str(), &stop, 10);
    // "12x" leaves stop at the x, and a number too large for long comes back as its limit, so the
    // range test refuses it.
    if (text.empty() || *stop != '\0' || n < 1 || n > 1024) {
        problem = plat::OutOfRange("--threads", text, "1 .. 1024", "worker threads");
        return false;
    }
    threads = static_cast<int>(n);
    return true;
}

// The buttons asked for are ignored, so a caller offering a choice gets Ok too.
plat::Answer ConsoleUi::MessageBox(const std::string& text, const std::string& caption, plat::Buttons,
                                   const std::string& detail)
{
    err_ << program_ << ": [" << caption << "] " << text << '\n';
    if (!detail.empty())
        err_ << program_ << ": cause: " << detail << '\n';
    warnings_.push_back(text);
    return plat::Answer::Ok;
}

void ConsoleUi::ErrorBox(const std::string& text, const std::string& detail)
{
    err_ << program_ << ": error: " << text << '\n';
    // cause may refer to pendingCause_ itself, so the clearing has to come after the printing. It
    // is cleared even when detail was used, which keeps an old cause from joining a later error.
    const std::string& cause = detail.empty() ? pendingCause_ : detail;
    if (!cause.empty())
        err_ << program_ << ": cause: " << cause << '\n';
    pendingCause_.clear();
    errors_.push_back(text);
}

void ConsoleUi::MathErrorBox(const std::string& text, const std::string& detail)
{
    err_ << program_ << ": [" << program_ << "] " << text << '\n';
    // With several math errors before one error box, the first non-empty cause is kept.
    if (pendingCause_.empty())
        pendingCause_ = detail;
    warnings_.push_back(text);
}

} // namespace plat::cli
