#include "PrenmoorBatch.h"

#include "AtomicFile.h"
#include "CommandLine.h"
#include "EngineBoxes.h"
#include "EngineFields.h"
#include "EngineTextCommand.h"
#include "FileLock.h"
#include "Json.h"
#include "JsonText.h"
#include "MapCommandLine.h"
#include "NumFmt.h"
#include "PrenmoorKeys.h"
#include "RunNumbers.h"
#include "RunSession.h"
#include "Shed.h"
#include "StmData.h"
#include "SteamTableFile.h"
#include "Subcommands.h"
#include "TextTools.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace prenmoor {

namespace {

const char* const Usage =
    "Usage:\n"
    "  prenmoor --batch --engine NAME --speed S[,S2,...] --cover T [--cb C] [--json]\n"
    "           [--outside-admission] [--card FILE.png|FILE.svg] [--dir FOLDER]\n"
    "  prenmoor --map ...   the performance map (see prenmoor --map --help)\n"
    "  prenmoor --export FILE.json [--engine NAME ...] | --import FILE.json [--replace]\n"
    "                       the engines of eng_cyl.dat as text (see prenmoor --export --help)\n"
    "  prenmoor --help\n"
    "  prenmoor             without options: the desktop program\n"
    "\n"
    "Runs the cylinder performance of engine NAME from eng_cyl.dat at each speed\n"
    "(mph for a locomotive, rpm for a stationary engine) with the cylinder covers\n"
    "at T deg C, as a pick of the engine followed by \"Get  Performance\" does on\n"
    "the forms. The working folder must hold eng_cyl.dat, valve.bin (written by\n"
    "Kestrow) and BINPSTM.BIN. Results.txt and detail.txt there are started\n"
    "afresh with the rows of every run, put in place whole when the runs have\n"
    "ended: a run that fails, or an interruption, leaves the old files as they\n"
    "were. Nothing is started before every option and input file has been\n"
    "checked.\n"
    "\n"
    "  --speed S[,S2,...]    speeds from 2 mph (locomotive) or 15 rpm (stationary)\n"
    "  --cover T             cover temperature above -273.15 and at most 374 deg C\n"
    "                        (and at most the engine's steam temperature)\n"
    "  --cb C                blast discharge coefficient of a locomotive, above 0\n"
    "                        and at most 1 (0.9)\n"
    "  --json                one JSON object per run: the engine, the display's\n"
    "                        texts under \"shown\", the boxes the run showed under\n"
    "                        \"warnings\" and the unrounded figures under \"values\",\n"
    "                        each figure by its key (ihp, blastpipe_psig, ...)\n"
    "  --card FILE           the indicator card of the runs as the display saves\n"
    "                        it (scales, title, a key naming each run), as PNG or\n"
    "                        SVG by the name\n"
    "  --outside-admission   the valve travel is of an outside-admission gear: its\n"
    "                        first dead centre is the back end's, whose valve\n"
    "                        events then go with the end simulated first\n"
    "  --dir FOLDER          the working folder (default: the current folder)\n"
    "\n"
    "Message boxes of the run are printed to standard error. Exit status: 0 when\n"
    "every run finished, 1 when a run or the engine could not be done or the\n"
    "result files cannot be written (the message names the file and the\n"
    "reason), 2 for a command line that cannot be used, 3 when every run\n"
    "finished but valve.bin comes from a Kestrow sweep that was not reliable\n"
    "(valve.bin.note beside it says so; its warning is on standard error and\n"
    "the files are written as for status 0).\n";

struct Options {
    bool batch = false;
    bool outside = false;
    std::string engine;
    std::string speeds;
    std::string cover;
    std::string cb = "0.9";
    std::string card;
};

std::vector<std::string> SplitSpeeds(const std::string& list)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : list) {
        if (c == ',') {
            out.push_back(cur);
            cur.clear();
        } else
            cur += c;
    }
    out.push_back(cur);
    return out;
}

// One line per run: the engine, the display's texts by the keys of their
// figures, the boxes the run showed, the unrounded figures.
void PrintJson(std::ostream& out, const TRecordingDisplay& d, const TRunOutcome& run,
               const std::vector<std::string>& warnings)
{
    using plat::cli::Json;
    Json doc = Json::object();
    doc["engine"] = d.Text("LbEngName");
    Json shown = Json::object();
    for (const TDisplayFigure& f : DisplayFigures)
        shown[f.key->key] = d.Text(f.control);
    doc["shown"] = shown;
    doc["warnings"] = warnings;
    const TPerformance& f = run.Figures;
    Json values = Json::object();
    const std::pair<const plat::FigureKey&, double> figures[] = {
        {keys::Steam, f.SteamConsumption},
        {keys::SteamModified, f.ModifiedSteamConsumption},
        {keys::Ihp, f.Ihp},
        {keys::Efficiency, f.Efficiency},
        {keys::Blastpipe, f.BlastPsig},
        {keys::Mep, f.Mep},
        {keys::TractiveEffort, f.TractiveEffort},
        {keys::MepFront, f.Work[FrontEnd]},
        {keys::MepBack, f.Work[BackEnd]},
        {keys::SteamFront, f.Steam[FrontEnd]},
        {keys::SteamBack, f.Steam[BackEnd]},
        {keys::AdmissionRatio, f.AdmissionRatio},
    };
    for (const auto& [key, value] : figures)
        values[key.key] = value;
    values[keys::Iterations.key] = f.Iterations;
    values[keys::GaveUp.key] = f.GaveUpDegrees;
    doc["values"] = values;
    out << plat::cli::WriteJson(doc, plat::cli::JsonLayout::Compact) << '\n';
}

void PrintFigures(std::ostream& out, const TRecordingDisplay& d)
{
    const auto t = [&d](const char* c) { return d.Text(c); };
    out << "ENGINE:\t" << plat::PrintableText(t("LbEngName")) << '\n';
    out << "Speed\t" << t("EdSpeed") << '\t' << t("LblSpeed") << '\n';
    out << "Cut-off %  Front\t" << t("EdCutoff") << "\t Back\t" << t("LbBackCo") << '\n';
    out << "Cover temp\t" << t("Ed_Tcover") << '\n';
    out << "Steam Consumption  (lb/hr)\t" << t("R_Stcons") << '\t' << t("LbStmV") << '\n';
    out << "Indicated Horsepower  \t" << t("R_Ihp") << '\n';
    out << "Indicated Efficiency   (%)\t" << t("R_Effy") << '\n';
    out << "Blastpipe  Pressure (psig)\t" << t("R_Bpress") << '\n';
    out << "Average MEP              (psi)  \t" << t("R_Mep") << '\n';
    out << "Indicated Tractive Effort (lb)\t" << t("R_Teff") << '\n';
    out << "MEP/Steam chest pressure\tFront\t" << t("R_MepF") << "\tBack\t" << t("R_MepB") << '\n';
    out << "Relative steam consumption\tFront\t" << t("R_StmF") << "\tBack\t" << t("R_StmB") << '\n';
    out << "FLOW CHARACTERISTICS :\t" << t("EdSonic") << '\t' << t("EdCrit") << '\t' << t("EdCret") << '\n';
}

// Every number of the command line; what is wrong with the first bad one.
std::string CheckNumbers(const Options& o)
{
    for (const std::string& speed : SplitSpeeds(o.speeds))
        if (std::string why = RunNumberProblem(SpeedNumber, "--speed", speed); !why.empty())
            return why;
    if (std::string why = RunNumberProblem(CoverNumber, "--cover", o.cover); !why.empty())
        return why;
    return RunNumberProblem(BlastCoefficientNumber, "--cb", o.cb);
}

// What the program is called with.
struct Call {
    int argc;
    char** argv;
    std::ostream& out;
    std::ostream& err;
    const CardPictureWriter& writeCard;
    const study::MapPictureWriter& writeMap;
    plat::FileReplacer& replacer;

    // Standard error is a terminal, where a long command keeps a progress line.
    bool ProgressOnTerminal() const { return &err == &std::cerr && ::isatty(2) == 1; }
};

constexpr int GoOn = -1; // the options are read and the runs go on

// Parses and checks the options; GoOn, or the status to end with (--help, a
// wrong command line).
int ReadBatchOptions(plat::cli::CommandLine& cl, const Call& c, Options& o)
{
    cl.App().add_flag("--batch", o.batch);
    cl.App().add_flag("--outside-admission", o.outside);
    CLI::Option* engineOpt = cl.AddValue("--engine", o.engine, "NAME");
    CLI::Option* speedOpt = cl.AddValue("--speed", o.speeds, "S[,S2,...]");
    CLI::Option* coverOpt = cl.AddValue("--cover", o.cover, "T");
    cl.AddValue("--cb", o.cb, "C");
    CLI::Option* cardOpt = cl.AddValue("--card", o.card, "FILE");
    if (!cl.Parse(c.argc, c.argv, c.err))
        return plat::cli::ExitUsage;
    if (cl.Common().help)
        return cl.Help(c.out);
    if (!o.batch)
        return cl.UsageError(c.err, "nothing to do without --batch");
    if (engineOpt->count() == 0 || o.engine.empty())
        return cl.UsageError(c.err, "--engine NAME is required");
    if (const std::string p = shed::EngineNameProblem("--engine", o.engine); !p.empty())
        return cl.UsageError(c.err, p);
    if (speedOpt->count() == 0 || o.speeds.empty())
        return cl.UsageError(c.err, "--speed is required");
    if (coverOpt->count() == 0 || o.cover.empty())
        return cl.UsageError(c.err, "--cover is required");
    if (const std::string why = CheckNumbers(o); !why.empty())
        return cl.UsageError(c.err, why);
    if (cardOpt->count() != 0) {
        if (!c.writeCard)
            return cl.UsageError(c.err, "--card needs the program built with its windows");
        if (o.card.empty())
            return cl.UsageError(c.err, "--card needs a file name");
    }
    return GoOn;
}

// The engine picked from eng_cyl.dat, its speeds and cover checked against
// it; GoOn, or the status to end with (its message said).
int PickEngine(const plat::cli::CommandLine& cl, const Call& c, const Options& o, plat::cli::ConsoleUi& ui,
               shed::PrenmoorEngine& record)
{
    // The store would create a missing record file; a batch run leaves the
    // folder as it finds it.
    shed::StoredEngines<shed::PrenmoorEngine> engines(cl.InDir("eng_cyl.dat"), ui);
    // A file that cannot be read: the store has said why in its box, or it is
    // said here; nothing is run.
    if (!engines.Open() || !engines.Load())
        return engines.Told() ? plat::cli::ExitFailed : cl.Failure(c.err, engines.Problem());
    if (!engines.Find(o.engine, record))
        return plat::cli::ExitFailed; // the store's "Engine not found"
    // An engine outside the ranges of its fields is not run: nothing is written.
    if (const std::string problem = shed::RangeProblem(record); !problem.empty())
        return cl.Failure(c.err, problem);
    // The speeds from the floor of the engine's kind (mph or rpm).
    for (const std::string& speed : SplitSpeeds(o.speeds))
        if (std::string why = RunNumberProblem(SpeedNumberFor(record.Loco != 0), "--speed", speed); !why.empty())
            return cl.UsageError(c.err, why);
    if (plat::StrToFloat(o.cover) > record.Suptemp)
        return cl.UsageError(c.err, CoverAboveSteam("--cover " + o.cover, record));
    return GoOn;
}

// The input files of the runs, before the result files are touched.
// valve.bin is read once, under Kestrow's lock on its result pair, and every
// speed is run on that one table: a Kestrow putting a new pair in place
// meanwhile changes none of this batch's rows. False when a box said why not.
bool ReadInputs(const plat::cli::CommandLine& cl, plat::cli::ConsoleUi& ui, const shed::PrenmoorEngine& record,
                shed::ValveTable& valve)
{
    return plat::RunHandler(ui, [&] {
        plat::FileLock pairLock;
        std::string why;
        if (!pairLock.Acquire(cl.InDir(shed::GearResultsLockName), plat::FileLock::Mode::Shared, why)) {
            const std::string text = "Can't open valve data file: " + cl.InDir(shed::ValveFileName) + ": " + why;
            ui.MessageBox(text, "Message");
            throw plat::EAbort(text);
        }
        // A Kestrow killed between putting its two files in place left a
        // note: its pair is completed before valve.bin is read.
        plat::FileReplacer::FinishInterrupted(cl.InDir(shed::GearResultsFileName));
        valve = ReadValveTravelFile(cl.InDir(shed::ValveFileName), ui);
        pairLock.Release();
        CheckValveTable(valve, record.Stroke, shed::ValveFileName, ui);
        TStmData table(ui, steamfile::PathFor(cl.Common().dir));
    });
}

// One "Get  Performance" per speed typed into its box, each run's figures
// printed as it ends; the cards drawn kept for --card. False when a run
// failed (a box said why).
bool RunSpeeds(const plat::cli::CommandLine& cl, const Call& c, const Options& o, plat::cli::ConsoleUi& ui,
               TPerformanceSession& session, TEngineFields& fields, const TRecordingDisplay& display,
               std::vector<TCardData>& cards, bool& unreliableValve)
{
    fields.Ed_Tcover = o.cover;
    fields.Ed_Cb = o.cb;
    bool first = true;
    for (const std::string& speedText : SplitSpeeds(o.speeds)) {
        fields.EdSpeed = speedText;
        const std::size_t boxesBefore = ui.Warnings().size();
        std::optional<TRunOutcome> outcome;
        if (!plat::RunHandler(ui, [&] { outcome = session.GetPerformance(fields); }) || !outcome)
            return false;
        unreliableValve |= !outcome->Figures.UnreliableValve.empty();
        if (cl.Common().json)
            PrintJson(c.out, display, *outcome,
                      std::vector<std::string>(ui.Warnings().begin() + static_cast<std::ptrdiff_t>(boxesBefore),
                                               ui.Warnings().end()));
        else {
            if (!first)
                c.out << '\n';
            PrintFigures(c.out, display);
        }
        first = false;
        c.out.flush();
        if (display.cardsDrawn > static_cast<int>(cards.size()))
            cards.push_back(display.card);
    }
    return true;
}

// prenmoor --batch and --help, and any command line no other subcommand
// takes.
int RunBatchCommand(const Call& c)
{
    plat::cli::CommandLine cl("prenmoor", Usage);
    Options o;
    if (const int status = ReadBatchOptions(cl, c, o); status != GoOn)
        return status;
    plat::cli::ConsoleUi ui("prenmoor", c.err);
    shed::PrenmoorEngine record{};
    if (const int status = PickEngine(cl, c, o, ui, record); status != GoOn)
        return status;
    shed::ValveTable valve{};
    if (!ReadInputs(cl, ui, record, valve))
        return plat::cli::ExitFailed;

    // The pick: the boxes show the record, the result files start afresh.
    TRecordingDisplay display;
    TPerformanceSession session(ui, cl.Common().dir);
    session.Runs().SetFileReplacer(c.replacer);
    session.SetDisplay(&display);
    session.SetOutsideAdmission(o.outside);
    session.SetValveSnapshot(&valve);
    TEngineFields fields;
    bool started = false;
    // The rows are kept until every run has ended, then both files are put
    // in place whole: a run that fails, or a kill, leaves the old ones.
    if (!plat::RunHandler(ui, [&] { started = session.Pick(record, fields, TResultFiles::Writing::Whole); }))
        return plat::cli::ExitFailed;
    if (!started)
        return cl.Failure(c.err, "cannot write Results.txt and detail.txt in the working folder (" +
                                     session.Runs().ResultFilesProblem() + "); neither was touched");
    std::vector<TCardData> cards;
    bool unreliableValve = false;
    if (!RunSpeeds(cl, c, o, ui, session, fields, display, cards, unreliableValve))
        return plat::cli::ExitFailed;
    if (!session.Runs().FinishResultFiles())
        return cl.Failure(c.err, "cannot write Results.txt and detail.txt: " + session.Runs().ResultFilesProblem() +
                                     "; the files are as they were before this run");
    if (std::string problem; !o.card.empty() && !c.writeCard(cards, o.card, problem))
        return cl.Failure(c.err, problem);
    return unreliableValve ? plat::cli::ExitUnreliable : plat::cli::ExitDone;
}

int RunPerformanceMap(const Call& c)
{
    return study::RunMapCommandLine(c.argc, c.argv, c.out, c.err, c.ProgressOnTerminal(), c.writeMap);
}

int RunEngineText(const Call& c)
{
    return shed::RunEngineTextCommand<shed::PrenmoorEngine>("prenmoor", "eng_cyl.dat", c.argc, c.argv, c.out, c.err);
}

// The subcommands, by the options that ask for them; the first one asked for
// runs.
const plat::cli::Subcommand<Call> Subcommands[] = {
    {{"--export=", "--import="}, RunEngineText}, // engines as text
    {{"--map"}, RunPerformanceMap},              // the performance map
    {{"--batch"}, RunBatchCommand},              // the display's runs; the rest
};

} // namespace

int RunPrenmoorBatch(int argc, char** argv, std::ostream& out, std::ostream& err, const CardPictureWriter& writeCard,
                     const study::MapPictureWriter& writeMap, plat::FileReplacer& replacer)
{
    const Call call{argc, argv, out, err, writeCard, writeMap, replacer};
    return plat::cli::Pick(Subcommands, argc, argv).run(call);
}

} // namespace prenmoor
