/*
 * Turns the words of the command line into a MapOptions and hands it to RunMapCommand. Options are
 * declared first, bound to local variables or to the fields of the options record, then parsed,
 * then checked for presence, names and file paths. Lists and figures pass through as text, because
 * RunMapCommand reads them and checks their ranges. Both stages report a wrong command line with a
 * message on the error stream and the usage status.
 */
#include "MapCommandLine.h"

#include "CommandLine.h"
#include "EngineRecords.h"
#include "MapCommands.h"
#include "ScheduleTable.h"

#include <cstdlib>
#include <string>

namespace prenmoor::study {

namespace {

// The defaults quoted here (0.9, mean, all cores) are not set in this file, so a change of default
// has to be carried into this text by hand. Statuses 130 and 143 follow the shell custom of 128
// plus the signal number: 128 + 2 for SIGINT, 128 + 15 for SIGTERM.
constexpr const char* Usage =
    "Usage:\n"
    "  prenmoor --map --engine NAME --gear GEARNAME --cutoffs LIST --speeds LIST --cover T\n"
    "           [--cb X] [--end front|back|mean] [--reverse] [--outside-admission]\n"
    "           [--csv FILE] [--json] [--threads N] [--svg FILE] [--png FILE] [--dir FOLDER]\n"
    "\n"
    "The performance map of engine NAME (eng_cyl.dat) on the valve gear GEARNAME\n"
    "(Kestrow's wal_data.dat): for each cut-off the lifting-arm angle that gives\n"
    "it, its valve travel made in memory, then a whole performance run at each\n"
    "speed, as `kestrow --cutoff C --engine GEARNAME --write` followed by\n"
    "`prenmoor --batch --engine NAME --speed S --cover T` give it. The working\n"
    "folder (or FOLDER) holds eng_cyl.dat, wal_data.dat and BINPSTM.BIN; nothing\n"
    "is written there but the files asked for. A cell whose run fails says why\n"
    "and the others are filled.\n"
    "\n"
    "  --cutoffs LIST        cut-offs in % of stroke: 15,20,30 or from:to:step\n"
    "  --speeds LIST         speeds from 2 mph (locomotive) or 15 rpm (stationary):\n"
    "                        10,20 or 10:80:5\n"
    "  --cover T             cover temperature above -273.15 and at most 374 deg C\n"
    "                        (and at most the engine's steam temperature)\n"
    "  --cb X                blast discharge coefficient in (0, 1] (0.9)\n"
    "  --end E               the cut-off of the front end, the back end or their\n"
    "                        mean (default mean)\n"
    "  --reverse             the gear in back gear (default fore gear)\n"
    "  --outside-admission   as for --batch\n"
    "  --csv FILE            also write the cells to FILE, a header line naming\n"
    "                        each column and its unit\n"
    "  --json                print the cells as one JSON array of row objects\n"
    "  --threads N           worker threads (default: all cores)\n"
    "  --svg FILE            the charts of IHP, tractive effort and steam per\n"
    "                        IHP-hour against speed, one curve per cut-off, as an\n"
    "                        SVG picture (vectors)\n"
    "  --png FILE            the same charts as a PNG picture\n"
    "\n"
    "Progress goes to standard error (every few seconds when it is not a\n"
    "terminal); a map expected to take more than a minute says how long first.\n"
    "Ctrl-C (SIGINT) or SIGTERM stops the map: the runs under way finish, the\n"
    "others are marked \"not run\", and the cells are written as asked.\n"
    "\n"
    "Exit status: 0 the map was made (failed cells included), 1 an engine or file\n"
    "cannot be read or written, 2 wrong command line, 130 or 143 the map was\n"
    "stopped by SIGINT or SIGTERM.\n";

} // namespace

int RunMapCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err, bool progressOnTerminal,
                      const MapPictureWriter& writePicture)
{
    plat::cli::CommandLine cl("prenmoor", Usage);
    bool map = false, reverse = false, outside = false;
    MapOptions o;
    // These two are taken as text and converted after parsing, so that a bad value gets a message
    // of its own.
    std::string end, threads;
    cl.App().add_flag("--map", map);
    cl.App().add_flag("--reverse", reverse);
    cl.App().add_flag("--outside-admission", outside);
    // The returned handle is kept wherever later code must tell a given option from one left out;
    // --cb needs none, as its field simply keeps its default.
    CLI::Option* engineOpt = cl.AddValue("--engine", o.engine, "NAME");
    CLI::Option* gearOpt = cl.AddValue("--gear", o.gear, "GEARNAME");
    CLI::Option* cutoffsOpt = cl.AddValue("--cutoffs", o.cutoffs, "LIST");
    CLI::Option* speedsOpt = cl.AddValue("--speeds", o.speeds, "LIST");
    CLI::Option* coverOpt = cl.AddValue("--cover", o.cover, "T");
    cl.AddValue("--cb", o.cb, "X");
    CLI::Option* endOpt = cl.AddValue("--end", end, "front|back|mean");
    CLI::Option* csvOpt = cl.AddValue("--csv", o.csv, "FILE");
    CLI::Option* threadsOpt = cl.AddValue("--threads", threads, "N");
    CLI::Option* svgOpt = cl.AddValue("--svg", o.svg, "FILE");
    CLI::Option* pngOpt = cl.AddValue("--png", o.png, "FILE");
    if (!cl.Parse(argc, argv, err))
        return plat::cli::ExitUsage;
    // Help is answered before the checks for needed options, so --map --help works without an
    // engine or a gear.
    if (cl.Common().help)
        return cl.Help(out);
    // The first absent option in this order is the one reported. Only presence counts here; the
    // values are judged later.
    for (const auto& [opt, name] : {std::pair{engineOpt, "--engine NAME"},
                                    {gearOpt, "--gear GEARNAME"},
                                    {cutoffsOpt, "--cutoffs LIST"},
                                    {speedsOpt, "--speeds LIST"},
                                    {coverOpt, "--cover T"}})
        if (opt->count() == 0)
            return cl.UsageError(err, std::string("--map needs ") + name);
    // Both names are checked before RunMapCommand looks up the stored engines with them.
    for (const auto& [given, option] : {std::pair{o.engine, "--engine"}, {o.gear, "--gear"}})
        if (const std::string p = shed::EngineNameProblem(option, given); !p.empty())
            return cl.UsageError(err, p);
    if (endOpt->count() > 0 && !kestrow::study::CutoffEndFromName(end, o.end))
        return cl.UsageError(err, "--end " + end + " is not front, back or mean");
    if (threadsOpt->count() > 0) {
        std::string problem;
        if (!plat::cli::ThreadsOption(threads, o.threads, problem))
            return cl.UsageError(err, problem);
    }
    // An empty path means "not asked for" to WriteMap, so --svg "" would otherwise end without a
    // picture and without a word.
    for (const auto& [opt, name] : {std::pair{csvOpt, "--csv"}, {svgOpt, "--svg"}, {pngOpt, "--png"}})
        if (opt->count() > 0 && opt->as<std::string>().empty())
            return cl.UsageError(err, std::string(name) + " needs a file name");
    // WriteMap writes a CSV file whenever this path is not empty, so it is cleared unless the
    // option was given, whatever the field held before.
    if (csvOpt->count() == 0)
        o.csv.clear();
    o.dir = cl.Common().dir;
    o.json = cl.Common().json;
    o.reverse = reverse;
    o.outsideAdmission = outside;
    const int status = RunMapCommand(o, out, err, progressOnTerminal, writePicture);
    // RunMapCommand has already printed what is wrong, for instance a negative thread count; the
    // usage text follows after a blank line.
    if (status == plat::cli::ExitUsage)
        err << '\n' << Usage;
    return status;
}

} // namespace prenmoor::study
