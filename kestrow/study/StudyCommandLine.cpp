/*
 * Recognises the two gear study commands and turns their options into a ScheduleOptions for
 * RunSchedule or a CutoffOptions for RunCutoff. Option values are first taken as text, with
 * handles that tell whether each option was given. Checks common to both commands come next, then
 * those of the chosen one, so a bad combination or value ends in a usage error before a study
 * starts. The run function's result is returned as the exit status.
 */
#include "StudyCommandLine.h"

#include "CommandLine.h"
#include "GearStudyCommands.h"
#include "EngineRecords.h"
#include "NumFmt.h"

#include <string>

namespace kestrow::study {

namespace {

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

bool Number(const std::string& option, const std::string& text, double& v, std::string& problem)
{
    return plat::cli::NumberOption(option, text, v, problem);
}

} // namespace

bool IsStudyInvocation(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The search at position 0 is a prefix test: --cutoff=25 is accepted, --cutoffs is not.
        // The flag --schedule takes no value and needs no such form.
        if (a == "--schedule" || a == "--cutoff" || a.rfind("--cutoff=", 0) == 0)
            return true;
    }
    return false;
}

int RunStudyCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    plat::cli::CommandLine cl("kestrow", Usage);
    bool schedule = false, reverse = false, write = false;
    std::string engine, from, to, step, csv, cutoff, end;
    cl.App().add_flag("--schedule", schedule);
    cl.App().add_flag("--reverse", reverse);
    cl.App().add_flag("--write", write);
    CLI::Option* engineOpt = cl.AddValue("--engine", engine, "NAME");
    CLI::Option* fromOpt = cl.AddValue("--from", from, "DEG");
    CLI::Option* toOpt = cl.AddValue("--to", to, "DEG");
    CLI::Option* stepOpt = cl.AddValue("--step", step, "DEG");
    CLI::Option* csvOpt = cl.AddValue("--csv", csv, "FILE");
    CLI::Option* cutoffOpt = cl.AddValue("--cutoff", cutoff, "PCT");
    CLI::Option* endOpt = cl.AddValue("--end", end, "front|back|mean");
    if (!cl.Parse(argc, argv, err))
        return plat::cli::ExitUsage;
    // Help is answered before the checks below, so it can be asked for without naming a study or
    // an engine.
    if (cl.Common().help)
        return cl.Help(out);
    // Tells whether the option was given, whatever its text; the value itself is checked by Number
    // further down.
    const bool finder = cutoffOpt->count() > 0;
    // Equal values mean that both studies were asked for or neither was. Past this line exactly
    // one of the two is true, which the rest of the function relies on.
    if (schedule == finder)
        return cl.UsageError(err, "give either --schedule or --cutoff PCT");
    if (engineOpt->count() == 0)
        return cl.UsageError(err, std::string(schedule ? "--schedule" : "--cutoff") + " needs --engine NAME");
    // An empty text means that the name is usable.
    if (const std::string p = shed::EngineNameProblem("--engine", engine); !p.empty())
        return cl.UsageError(err, p);

    std::string problem;
    if (schedule) {
        // Options of the other study are refused instead of ignored, so that --schedule --write,
        // for example, does not end as if results had been written.
        if (reverse || write || endOpt->count() > 0)
            return cl.UsageError(err, "--reverse, --write and --end go with --cutoff");
        ScheduleOptions o;
        o.dir = cl.Common().dir;
        o.engine = engine;
        o.json = cl.Common().json;
        o.csv = csvOpt->count() > 0 ? csv : std::string();
        // The counts differ when just one end of the range was typed.
        if (fromOpt->count() != toOpt->count())
            return cl.UsageError(err, "--from and --to go together");
        double v = 0;
        // Testing --from alone is enough, since the check above has made sure that --to came with
        // it. Without a range, o.from and o.to keep the defaults of ScheduleOptions.
        if (fromOpt->count() > 0) {
            if (!Number("--from", from, v, problem))
                return cl.UsageError(err, problem);
            o.from = v;
            if (!Number("--to", to, v, problem))
                return cl.UsageError(err, problem);
            o.to = v;
        }
        if (stepOpt->count() > 0) {
            // Parsed straight into o.step, which keeps its default when --step is not given.
            if (!Number("--step", step, o.step, problem))
                return cl.UsageError(err, problem);
        }
        return RunSchedule(o, out, err);
    }

    // The counts are added up, so a single one of these options is enough to make the sum
    // positive.
    if (fromOpt->count() + toOpt->count() + stepOpt->count() + csvOpt->count() > 0)
        return cl.UsageError(err, "--from, --to, --step and --csv go with --schedule");
    CutoffOptions o;
    o.dir = cl.Common().dir;
    o.engine = engine;
    o.json = cl.Common().json;
    o.reverse = reverse;
    o.write = write;
    // Needs no test of the count: the schedule branch has returned, so --cutoff was given.
    if (!Number("--cutoff", cutoff, o.percent, problem))
        return cl.UsageError(err, problem);
    // Without --end the default of CutoffOptions stands. Names are matched exactly, so Front with
    // a capital is refused.
    if (endOpt->count() > 0) {
        if (end == "front")
            o.end = CutoffEnd::Front;
        else if (end == "back")
            o.end = CutoffEnd::Back;
        else if (end == "mean")
            o.end = CutoffEnd::Mean;
        else
            return cl.UsageError(err, "--end " + end + " is not front, back or mean");
    }
    return RunCutoff(o, out, err);
}

} // namespace kestrow::study
