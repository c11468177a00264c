#include "PrenmoorBatch.h"
#include "AtomicFile.h"
#include "TextTools.h"

#include "CommandLine.h"
#include "Json.h"
#include "EngineBoxes.h"
#include "EngineFields.h"
#include "EngineTextCommand.h"
#include "FileLock.h"
#include "NumFmt.h"
#include "RunNumbers.h"
#include "RunSession.h"
#include "StmData.h"
#include "SteamTableFile.h"
#include "MapCommandLine.h"
#include "Shed.h"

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
    "  --json                one JSON object per run: the display's texts by\n"
    "                        control name, the boxes the run showed under\n"
    "                        \"warnings\" and the unrounded figures under \"values\"\n"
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

// The display's controls in the order the JSON object lists them.
const char* const JsonControls[] = {"LbEngName", "EdSpeed",  "LblSpeed", "Ed_Tcover", "EdCutoff", "LbBackCo",
                                    "R_Stcons",  "LbStmV",   "R_Ihp",    "R_Effy",    "R_Bpress", "R_Mep",
                                    "R_Teff",    "R_MepF",   "R_MepB",   "R_StmF",    "R_StmB",   "EdSonic",
                                    "EdCrit",    "EdCret"};

// One line per run: the display's texts by control name, the boxes the run
// showed, the unrounded figures.
void PrintJson(std::ostream& out, const TRecordingDisplay& d, const TRunOutcome& run,
               const std::vector<std::string>& warnings)
{
    plat::cli::Json doc = plat::cli::Json::object();
    for (const char* name : JsonControls)
        doc[name] = d.Text(name);
    doc["warnings"] = warnings;
    const TPerformance& f = run.Figures;
    doc["values"] = {
        {"SteamConsumption", f.SteamConsumption},
        {"ModifiedSteamConsumption", f.ModifiedSteamConsumption},
        {"Ihp", f.Ihp},
        {"Efficiency", f.Efficiency},
        {"BlastpipePsig", f.BlastPsig},
        {"Mep", f.Mep},
        {"TractiveEffort", f.TractiveEffort},
        {"WorkFront", f.Work[FrontEnd]},
        {"WorkBack", f.Work[BackEnd]},
        {"SteamFront", f.Steam[FrontEnd]},
        {"SteamBack", f.Steam[BackEnd]},
        {"AdmissionRatio", f.AdmissionRatio},
        {"Iterations", f.Iterations},
        {"GaveUpDegrees", f.GaveUpDegrees},
    };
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

} // namespace

int RunPrenmoorBatch(int argc, char** argv, std::ostream& out, std::ostream& err, const CardPictureWriter& writeCard,
                     const study::MapPictureWriter& writeMap, plat::FileReplacer& replacer)
{
    if (shed::IsEngineTextInvocation(argc, argv)) // engines as text
        return shed::RunEngineTextCommand<shed::PrenmoorEngine>("prenmoor", "eng_cyl.dat", argc, argv, out, err);
    if (study::IsMapInvocation(argc, argv)) // the performance map, a progress line on a terminal
        return study::RunMapCommandLine(argc, argv, out, err, &err == &std::cerr && ::isatty(2) == 1, writeMap);
    plat::cli::CommandLine cl("prenmoor", Usage);
    Options o;
    cl.App().add_flag("--batch", o.batch);
    cl.App().add_flag("--outside-admission", o.outside);
    CLI::Option* engineOpt = cl.AddValue("--engine", o.engine, "NAME");
    CLI::Option* speedOpt = cl.AddValue("--speed", o.speeds, "S[,S2,...]");
    CLI::Option* coverOpt = cl.AddValue("--cover", o.cover, "T");
    cl.AddValue("--cb", o.cb, "C");
    CLI::Option* cardOpt = cl.AddValue("--card", o.card, "FILE");
    if (!cl.Parse(argc, argv, err))
        return plat::cli::ExitUsage;
    if (cl.Common().help)
        return cl.Help(out);
    if (!o.batch)
        return cl.UsageError(err, "nothing to do without --batch");
    if (engineOpt->count() == 0 || o.engine.empty())
        return cl.UsageError(err, "--engine NAME is required");
    if (const std::string p = shed::EngineNameProblem("--engine", o.engine); !p.empty())
        return cl.UsageError(err, p);
    if (speedOpt->count() == 0 || o.speeds.empty())
        return cl.UsageError(err, "--speed is required");
    if (coverOpt->count() == 0 || o.cover.empty())
        return cl.UsageError(err, "--cover is required");
    if (const std::string why = CheckNumbers(o); !why.empty())
        return cl.UsageError(err, why);
    if (cardOpt->count() != 0) {
        if (!writeCard)
            return cl.UsageError(err, "--card needs the program built with its windows");
        if (o.card.empty())
            return cl.UsageError(err, "--card needs a file name");
    }

    plat::cli::ConsoleUi ui("prenmoor", err);
    // The store would create a missing record file; a batch run leaves the
    // folder as it finds it.
    const std::string store = cl.InDir("eng_cyl.dat");
    if (const std::string why = plat::FileReadProblem(store); !why.empty())
        return cl.Failure(err, "cannot read the engine file " + store + ": " + why);
    shed::NoPickList pickList;
    shed::TShed<shed::PrenmoorEngine> engines(store, ui, pickList);
    // The store has said why in its box; nothing is run.
    if (!engines.ReadProblem().empty())
        return plat::cli::ExitFailed;
    engines.LoadEngines();
    if (engines.LoadFailed())
        return plat::cli::ExitFailed; // the store has said why
    shed::PrenmoorEngine record{};
    if (!engines.FindEngine(o.engine, record))
        return plat::cli::ExitFailed;
    // An engine outside the ranges of its fields is not run: nothing is written.
    if (const std::string problem = shed::RangeProblem(record); !problem.empty())
        return cl.Failure(err, problem);
    // The speeds from the floor of the engine's kind (mph or rpm).
    for (const std::string& speed : SplitSpeeds(o.speeds))
        if (std::string why = RunNumberProblem(SpeedNumberFor(record.Loco != 0), "--speed", speed); !why.empty())
            return cl.UsageError(err, why);
    if (plat::StrToFloat(o.cover) > record.Suptemp)
        return cl.UsageError(err, CoverAboveSteam("--cover " + o.cover, record));
    // The input files of the runs, before the result files are touched.
    // valve.bin is read once, under Kestrow's lock on its result pair, and
    // every speed is run on that one table: a Kestrow putting a new pair in
    // place meanwhile changes none of this batch's rows.
    shed::ValveTable valve{};
    const bool inputsOk = plat::RunHandler(ui, [&] {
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
    if (!inputsOk)
        return plat::cli::ExitFailed;

    // The pick: the boxes show the record, the result files start afresh.
    TRecordingDisplay display;
    TPerformanceSession session(ui, cl.Common().dir);
    session.Runs().SetFileReplacer(replacer);
    session.SetDisplay(&display);
    session.SetOutsideAdmission(o.outside);
    session.SetValveSnapshot(&valve);
    TEngineFields fields;
    bool started = false;
    // The rows are kept until every run has ended, then both files are put
    // in place whole: a run that fails, or a kill, leaves the old ones.
    bool ok = plat::RunHandler(ui, [&] { started = session.Pick(record, fields, TResultFiles::Writing::Whole); });
    if (!ok)
        return plat::cli::ExitFailed;
    if (!started)
        return cl.Failure(err, "cannot write Results.txt and detail.txt in the working folder (" +
                                   session.Runs().ResultFilesProblem() + "); neither was touched");

    fields.Ed_Tcover = o.cover;
    fields.Ed_Cb = o.cb;
    bool first = true;
    bool unreliableValve = false;
    std::vector<TCardData> cards;
    for (const std::string& speedText : SplitSpeeds(o.speeds)) {
        // "Get  Performance" with the speed typed into its box.
        fields.EdSpeed = speedText;
        const std::size_t boxesBefore = ui.Warnings().size();
        std::optional<TRunOutcome> outcome;
        ok = plat::RunHandler(ui, [&] { outcome = session.GetPerformance(fields); });
        if (!ok || !outcome)
            return plat::cli::ExitFailed;
        unreliableValve |= !outcome->Figures.UnreliableValve.empty();
        if (cl.Common().json)
            PrintJson(out, display, *outcome,
                      std::vector<std::string>(ui.Warnings().begin() + static_cast<std::ptrdiff_t>(boxesBefore),
                                               ui.Warnings().end()));
        else {
            if (!first)
                out << '\n';
            PrintFigures(out, display);
        }
        first = false;
        out.flush();
        if (display.cardsDrawn > static_cast<int>(cards.size()))
            cards.push_back(display.card);
    }
    if (!session.Runs().FinishResultFiles())
        return cl.Failure(err, "cannot write Results.txt and detail.txt: " + session.Runs().ResultFilesProblem() +
                                   "; the files are as they were before this run");
    if (!o.card.empty()) {
        std::string problem;
        if (!writeCard(cards, o.card, problem))
            return cl.Failure(err, problem);
    }
    return unreliableValve ? plat::cli::ExitUnreliable : plat::cli::ExitDone;
}

} // namespace prenmoor
