/*
 * Turns the command line of the two gear studies into a filled options struct and hands it to the
 * study that does the work. RunStudyCommandLine registers the options, parses them into one
 * StudyOptions, settles which study is meant and checks the engine name. The command function for
 * that study then refuses options belonging to the other one, converts the typed numbers and calls
 * RunSchedule or RunCutoff, whose status is returned unchanged. Input refused here ends in a usage
 * error before either study is called.
 */
#include "StudyCommandLine.h"

#include "CommandLine.h"
#include "GearStudyCommands.h"
#include "EngineRecords.h"
#include "NumFmt.h"
#include "ScheduleTable.h"

#include <string>

namespace kestrow::study {

namespace {

// Kept by hand beside the registrations in RunStudyCommandLine: an option added or renamed there
// has to be changed here too.
constexpr const char* Usage =
    "Usage:\n"
    "  kestrow --schedule --engine NAME [--from A --to B] [--step S] [--csv FILE] [--json] [--dir FOLDER]\n"
    "  kestrow --cutoff PCT [--end front|back|mean] [--reverse] --engine NAME [--write] [--json]\n"
    "          [--dir FOLDER]\n"
    "\n"
    "Studies of a stored valve gear across the reverser, in the working folder\n"
    "(or FOLDER) that holds wal_data.dat. Lifting-arm angles are in degrees from\n"
    "mid gear, positive downwards (fore gear), negative for back gear.\n"
    "\n"
    "  --schedule      the valve events of both ends (admission, cut-off, release,\n"
    "                  compression, % of stroke), leads, maximum port openings and\n"
    "                  die deflection at each angle; angles where the gear cannot\n"
    "                  be assembled or its valve does not settle are listed as such\n"
    "  --from A --to B the range of angles (from -90 to 90); without them the\n"
    "                  whole range over which the gear assembles and settles\n"
    "  --step S        degrees between angles (default 1)\n"
    "  --csv FILE      also write the rows to FILE, a header line naming each\n"
    "                  column and its unit\n"
    "  --cutoff PCT    the lifting-arm angle that gives a cut-off of PCT % of\n"
    "                  stroke (to 0.01 %), and the events there\n"
    "  --end E         the cut-off of the front end, the back end or their mean\n"
    "                  (default mean)\n"
    "  --reverse       in back gear (default fore gear)\n"
    "  --write         also write results.txt and valve.bin for that angle, as\n"
    "                  \"Go\" at that angle writes them\n"
    "  --json          print the rows as one JSON array (the cut-off: one JSON\n"
    "                  object) with unrounded numbers\n"
    "  --engine NAME   the stored engine\n"
    "  --dir FOLDER    the working folder (default: the current folder)\n"
    "\n"
    "Exit status: 0 done, 1 the engine or a file cannot be read or written,\n"
    "2 wrong command line or a cut-off the gear cannot reach.\n";

} // namespace

namespace {

// The options of both studies as given.
struct StudyOptions {
    bool schedule = false, reverse = false, write = false;
    // Numbers stay as typed text until the chosen command converts them, so that a bad one is
    // reported under its own option name.
    std::string engine, from, to, step, csv, cutoff, end;
    // Their count() tells an option left out from one given. The command functions dereference
    // them unchecked, so RunStudyCommandLine must set all five first; they point into the parser
    // and are usable only while it lives.
    CLI::Option *fromOpt = nullptr, *toOpt = nullptr, *stepOpt = nullptr, *csvOpt = nullptr, *endOpt = nullptr;
};

// --schedule: the range and the files asked for.
int RunScheduleCommand(const plat::cli::CommandLine& cl, const StudyOptions& s, std::ostream& out, std::ostream& err)
{
    // An option of the other study is refused, not ignored, so a mixed-up command line cannot run
    // as something else.
    if (s.reverse || s.write || s.endOpt->count() > 0)
        return cl.UsageError(err, "--reverse, --write and --end go with --cutoff");
    ScheduleOptions o;
    o.dir = cl.Common().dir;
    o.engine = s.engine;
    o.json = cl.Common().json;
    o.csv = s.csvOpt->count() > 0 ? s.csv : std::string();
    // One end alone is refused: --from -20 without --to gives counts 1 and 0.
    if (s.fromOpt->count() != s.toOpt->count())
        return cl.UsageError(err, "--from and --to go together");
    std::string problem;
    double v = 0;
    // Without the two ends, o.from and o.to stay unset, which asks RunSchedule for the default
    // range.
    if (s.fromOpt->count() > 0) {
        if (!plat::FiniteNumber("--from", s.from, v, problem))
            return cl.UsageError(err, problem);
        o.from = v;
        if (!plat::FiniteNumber("--to", s.to, v, problem))
            return cl.UsageError(err, problem);
        o.to = v;
    }
    // Without --step the conversion is skipped and o.step keeps its default of 1. Only the
    // number's form is checked here; whether range and step make sense is left to RunSchedule.
    if (s.stepOpt->count() > 0 && !plat::FiniteNumber("--step", s.step, o.step, problem))
        return cl.UsageError(err, problem);
    return RunSchedule(o, out, err);
}

// --cutoff PCT: the end and gear asked for.
int RunCutoffCommand(const plat::cli::CommandLine& cl, const StudyOptions& s, std::ostream& out, std::ostream& err)
{
    if (s.fromOpt->count() + s.toOpt->count() + s.stepOpt->count() + s.csvOpt->count() > 0)
        return cl.UsageError(err, "--from, --to, --step and --csv go with --schedule");
    CutoffOptions o;
    o.dir = cl.Common().dir;
    o.engine = s.engine;
    o.json = cl.Common().json;
    o.reverse = s.reverse;
    o.write = s.write;
    std::string problem;
    // This accepts any finite number; whether the gear can reach that cut-off is found out in
    // RunCutoff.
    if (!plat::FiniteNumber("--cutoff", s.cutoff, o.percent, problem))
        return cl.UsageError(err, problem);
    // Without --end the name is not looked up and o.end stays CutoffEnd::Mean.
    if (s.endOpt->count() > 0 && !CutoffEndFromName(s.end, o.end))
        return cl.UsageError(err, "--end " + s.end + " is not front, back or mean");
    return RunCutoff(o, out, err);
}

} // namespace

int RunStudyCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    plat::cli::CommandLine cl("kestrow", Usage);
    // The parser writes into these fields, so they are meaningful only after Parse has succeeded.
    StudyOptions s;
    cl.App().add_flag("--schedule", s.schedule);
    cl.App().add_flag("--reverse", s.reverse);
    cl.App().add_flag("--write", s.write);
    CLI::Option* engineOpt = cl.AddValue("--engine", s.engine, "NAME");
    s.fromOpt = cl.AddValue("--from", s.from, "DEG");
    s.toOpt = cl.AddValue("--to", s.to, "DEG");
    s.stepOpt = cl.AddValue("--step", s.step, "DEG");
    s.csvOpt = cl.AddValue("--csv", s.csv, "FILE");
    CLI::Option* cutoffOpt = cl.AddValue("--cutoff", s.cutoff, "PCT");
    s.endOpt = cl.AddValue("--end", s.end, "front|back|mean");
    if (!cl.Parse(argc, argv, err))
        return plat::cli::ExitUsage;
    // Help comes before the checks below, so --schedule --help works without an engine.
    if (cl.Common().help)
        return cl.Help(out);
    const bool finder = cutoffOpt->count() > 0;
    // Equal means both or neither: --schedule with --cutoff 25 gives true and true, a line with
    // neither false and false. Past this point s.schedule alone tells which study runs.
    if (s.schedule == finder)
        return cl.UsageError(err, "give either --schedule or --cutoff PCT");
    if (engineOpt->count() == 0)
        return cl.UsageError(err, std::string(s.schedule ? "--schedule" : "--cutoff") + " needs --engine NAME");
    if (const std::string p = shed::EngineNameProblem("--engine", s.engine); !p.empty())
        return cl.UsageError(err, p);
    return s.schedule ? RunScheduleCommand(cl, s, out, err) : RunCutoffCommand(cl, s, out, err);
}

} // namespace kestrow::study
