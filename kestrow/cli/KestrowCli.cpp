#include "KestrowCli.h"

#include "CommandLine.h"
#include "DesignCommandLine.h"
#include "DimensionFields.h"
#include "EngineFields.h"
#include "EngineTextCommand.h"
#include "Json.h"
#include "JsonText.h"
#include "KestrowKeys.h"
#include "NumFmt.h"
#include "ResultCaptions.h"
#include "ResultsSession.h"
#include "Shed.h"
#include "StudyCommandLine.h"
#include "Subcommands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kestrow {

namespace {

constexpr const char* Usage =
    "Usage:\n"
    "  kestrow --batch --engine NAME --angle DEG [--json] [--oval FILE] [--dir FOLDER]\n"
    "  kestrow --list [--dir FOLDER]\n"
    "  kestrow --schedule ... | --cutoff PCT ...   (see kestrow --schedule --help)\n"
    "  kestrow --design --engine NAME ...          (see kestrow --design --help)\n"
    "  kestrow --export FILE.json [--engine NAME ...] | --import FILE.json [--replace]\n"
    "                  the engines of wal_data.dat as text (see kestrow --export --help)\n"
    "  kestrow --help\n"
    "  kestrow              without options: the desktop program\n"
    "\n"
    "Runs the valve-gear sweep of a stored engine without windows. The working\n"
    "folder (or FOLDER) holds wal_data.dat; results.txt and valve.bin are\n"
    "written there, as the \"Go\" button of the results form writes them: both\n"
    "made whole, then put in place together, so a failure leaves the old pair.\n"
    "\n"
    "  --batch         run the sweep of the engine NAME at the lifting-arm angle DEG\n"
    "                  (degrees relative to mid gear, positive downwards)\n"
    "  --engine NAME   the stored engine (as in the engine list)\n"
    "  --angle DEG     the lifting-arm angle, as typed into the results form;\n"
    "                  from -90 to 90\n"
    "  --json          print one JSON object instead of the form's figures\n"
    "  --oval FILE     also write the oval diagram as the results form saves it\n"
    "                  (scales in inches, engine and angle, key), as PNG or SVG\n"
    "                  by the name (FILE.png, FILE.svg)\n"
    "  --list          print the names of the stored engines (characters that\n"
    "                  cannot be printed are escaped as in JSON strings)\n"
    "  --dir FOLDER    the working folder (default: the current folder)\n"
    "  --help          print this text\n"
    "\n"
    "Exit status: 0 done, 1 the run failed, 2 wrong command line, 3 the run\n"
    "ended but its results are not reliable (the gear could not be assembled or\n"
    "its valve did not settle at some crank angle; the warning is on standard\n"
    "error, the figures and files are those of the run).\n";

constexpr double MaxAngle = 90; // degrees either way from mid gear

// The valve events and their keys.
constexpr std::pair<int, const plat::FigureKey*> EventKeys[] = {
    {AdmissionFront, &keys::AdmissionFront},     {AdmissionBack, &keys::AdmissionBack},
    {CutOffFront, &keys::CutoffFront},           {CutOffBack, &keys::CutoffBack},
    {ReleaseFront, &keys::ReleaseFront},         {ReleaseBack, &keys::ReleaseBack},
    {CompressionFront, &keys::CompressionFront}, {CompressionBack, &keys::CompressionBack},
};

// The engine, the angle typed, the texts of the results form's figures as
// it shows them, the unrounded figures (null: an event that does not
// happen) and the boxes the run showed.
void PrintJson(std::ostream& out, const ResultsSession& s, const std::vector<std::string>& warnings)
{
    using plat::cli::Json;
    const SweepFigures& f = s.Figures();
    const RevolutionFigures& r = f.revolution;
    Json doc = Json::object();
    doc["engine"] = shed::NameText(s.Engine().Name);
    doc[keys::Angle.key] = s.AngleText();
    Json shown = Json::object();
    for (int l = 0; l < ResultLabelCount; ++l)
        shown[captions::LabelKeys[l]->key] = s.Text(static_cast<ResultLabel>(l));
    doc["shown"] = shown;
    Json values = Json::object();
    for (const auto& [j, key] : EventKeys)
        values[key->key] = r.events.found[j] ? Json(r.events.percent[j]) : Json(nullptr);
    const std::pair<const plat::FigureKey&, double> figures[] = {
        {keys::LeadBack, r.leadBack},
        {keys::LeadFront, r.leadFront},
        {keys::PortOpeningBack, r.portOpeningBack},
        {keys::PortOpeningFront, r.portOpeningFront},
        {keys::DieDeflection, f.dieDeflection},
        {keys::EccRodLength, f.eccRodLength},
        {keys::ReturnCrankLength, f.returnCrankLength},
        {keys::ReturnCrankAngle, f.returnCrankAngle},
        {keys::LinkMin, f.linkMin},
        {keys::LinkMax, f.linkMax},
        {keys::MidGearArmAngle, f.midGearArmAngle},
        {keys::ArmAngle, f.armAngle},
        {keys::TravelMax, r.travel.max},
        {keys::TravelMin, r.travel.min},
        {keys::TravelCentre, f.travelCentre},
    };
    for (const auto& [key, value] : figures)
        values[key.key] = value;
    values[keys::CrankDirection.key] = f.direction;
    doc["values"] = values;
    doc["warnings"] = warnings;
    out << plat::cli::WriteJson(doc) << '\n';
}

// The figures as the results form lays them out.
void PrintForm(std::ostream& out, const ResultsSession& s)
{
    using L = ResultLabel;
    const auto pad = [](std::string text, std::size_t width) {
        if (text.size() < width)
            text.resize(width, ' ');
        return text;
    };
    const auto pair = [&](const std::string& caption, L back, L front) {
        out << pad(caption, 36) << pad(s.Text(back), 12) << s.Text(front) << '\n';
    };
    const auto single = [&](const std::string& caption, L label, const char* unit) {
        out << pad(caption, 36) << s.Text(label) << unit << '\n';
    };
    namespace C = captions;
    out << C::Engine << plat::PrintableText(shed::NameText(s.Engine().Name)) << '\n';
    out << C::MidGear << s.Text(L::LbMid_deg) << '\n';
    out << C::SetAngle << ' ' << C::RelativeToMidGear << ' ' << C::PositiveDownwards << ": " << s.AngleText() << '\n';
    out << C::DieDeflection << s.Text(L::LbDieDef) << '\n';
    out << '\n';
    out << pad(C::ValveEvents, 36) << pad(C::Back, 12) << C::Front << '\n';
    for (const C::EventRow& row : C::EventRows)
        pair(row.caption, row.back, row.front);
    pair(std::string(C::PortOpening[0]) + ' ' + C::PortOpening[1], L::LbPopB, L::LbPopF);
    out << '\n';
    const std::string degrees = std::string(" ") + C::Degrees;
    single(s.Text(L::LbAngleText), L::LbAngle, degrees.c_str());
    single(C::LinkMinimum, L::LbLinkmin, degrees.c_str());
    single(C::LinkMaximum, L::LbLinkmax, degrees.c_str());
    single(C::EccentricRod, L::LbEccRod, "");
    single(C::ReturnCrank, L::LbRetcrank, "");
}

// The engine list of the data-entry form is sorted, letter case aside.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return shed::NameOrder(a, b) < 0; });
    return names;
}

// What the program is called with.
struct Call {
    int argc;
    char** argv;
    std::ostream& out;
    std::ostream& err;
    const OvalPictureWriter& writeOval;

    // Standard error is a terminal, where a long command keeps a progress line.
    bool ProgressOnTerminal() const { return &err == &std::cerr && ::isatty(STDERR_FILENO) == 1; }
};

using Engines = shed::StoredEngines<shed::KestrowEngine>;

// The options of --batch and --list.
struct SweepOptions {
    bool batch = false, list = false;
    std::string engine, angle, oval;
    bool ovalGiven = false;
};

constexpr int GoOn = -1; // the options are read and the command runs

// Reads and checks the options; GoOn, or the status to end with (--help, a
// wrong command line).
int ReadSweepOptions(plat::cli::CommandLine& cl, const Call& c, SweepOptions& o)
{
    cl.App().add_flag("--batch", o.batch);
    cl.App().add_flag("--list", o.list);
    CLI::Option* engineOpt = cl.AddValue("--engine", o.engine, "NAME");
    CLI::Option* angleOpt = cl.AddValue("--angle", o.angle, "DEG");
    CLI::Option* ovalOpt = cl.AddValue("--oval", o.oval, "FILE");
    if (!cl.Parse(c.argc, c.argv, c.err))
        return plat::cli::ExitUsage;
    if (cl.Common().help)
        return cl.Help(c.out);
    o.ovalGiven = ovalOpt->count() != 0;
    if (o.batch && o.list)
        return cl.UsageError(c.err, "--batch and --list cannot be combined");
    if (!o.batch && !o.list)
        return cl.UsageError(c.err, "nothing to do: give --batch, --list or --help");
    if (o.batch && (engineOpt->count() == 0 || angleOpt->count() == 0))
        return cl.UsageError(c.err, "--batch needs --engine NAME and --angle DEG");
    if (const std::string p = shed::EngineNameProblem("--engine", o.engine); o.batch && !p.empty())
        return cl.UsageError(c.err, p);
    if (o.ovalGiven && (!o.batch || o.oval.empty()))
        return cl.UsageError(c.err, "--oval FILE goes with --batch");
    if (o.ovalGiven && !c.writeOval)
        return cl.UsageError(c.err, "--oval needs the program built with its windows");
    if (o.batch) {
        // The angle as the results form reads its box: its first 29
        // characters, a finite number within the gear's reach.
        double degrees = 0;
        std::string problem;
        if (!plat::FiniteNumber("--angle", o.angle.substr(0, shed::BoxChars), degrees, problem))
            return cl.UsageError(c.err, problem);
        if (!(std::fabs(degrees) <= MaxAngle))
            return cl.UsageError(c.err, plat::OutOfRange("--angle", o.angle, "-90 .. 90",
                                                         "the lifting-arm angle in degrees from mid gear"));
    }
    return GoOn;
}

// --list: the names as the engine list shows them.
int ListEngines(const Engines& engines, std::ostream& out)
{
    for (const auto& n : Sorted(engines.Names()))
        out << plat::PrintableText(n) << '\n';
    return plat::cli::ExitDone;
}

// --batch: the pick, "GET    RESULTS", the angle typed and "Go"; the figures
// printed and the oval drawn.
int SweepEngine(const plat::cli::CommandLine& cl, const Call& c, const SweepOptions& o, Engines& engines,
                plat::cli::ConsoleUi& ui)
{
    shed::KestrowEngine picked{};
    if (!engines.Find(o.engine, picked))
        return cl.Failure(c.err, engines.Problem());
    // A stored engine outside the ranges of its fields is not run, and
    // nothing is written.
    if (const std::string problem = shed::RangeProblem(picked); !problem.empty())
        return cl.Failure(c.err, problem);
    // "GET    RESULTS" reads the picked engine back from the form's boxes.
    shed::KestrowEngine current{};
    if (ThroughDimensionBoxes(picked, current) == NameMissing) {
        ui.MessageBox("Engine name required", "Message");
        return plat::cli::ExitFailed;
    }
    if (const std::string problem = shed::RangeProblem(current); !problem.empty())
        return cl.Failure(c.err, problem);
    ResultsSession session(ui);
    session.SetWorkDir(cl.Common().dir);
    try {
        session.ShowEngine(current);
        session.AngleChanged(o.angle);
        session.Go();
    } catch (const plat::EAbort& e) {
        return cl.Failure(c.err, std::string("the sweep was abandoned: ") + e.what());
    } catch (const plat::Exception& e) {
        ui.ErrorBox(e.what(), e.Cause());
        return plat::cli::ExitFailed;
    }

    if (cl.Common().json)
        PrintJson(c.out, session, ui.Warnings());
    else
        PrintForm(c.out, session);
    if (!o.oval.empty()) {
        std::string problem;
        if (!c.writeOval(session, o.oval, problem))
            return cl.Failure(c.err, problem);
    }
    return session.Warnings().empty() ? plat::cli::ExitDone : plat::cli::ExitUnreliable;
}

// kestrow --batch, --list, --help, and any command line no other subcommand
// takes.
int RunSweepCommand(const Call& c)
{
    plat::cli::CommandLine cl("kestrow", Usage);
    SweepOptions o;
    if (const int status = ReadSweepOptions(cl, c, o); status != GoOn)
        return status;
    plat::cli::ConsoleUi ui("kestrow", c.err);
    Engines engines(cl.InDir("wal_data.dat"), ui);
    // A file that cannot be read: the store has said why in its box, or it is
    // said here; nothing is listed or run.
    if (!engines.Open() || !engines.Load())
        return engines.Told() ? plat::cli::ExitFailed : cl.Failure(c.err, engines.Problem());
    return o.list ? ListEngines(engines, c.out) : SweepEngine(cl, c, o, engines, ui);
}

int RunDesign(const Call& c)
{
    return design::RunDesignCommandLine(c.argc, c.argv, c.out, c.err, c.ProgressOnTerminal());
}

int RunStudy(const Call& c) { return study::RunStudyCommandLine(c.argc, c.argv, c.out, c.err); }

int RunEngineText(const Call& c)
{
    return shed::RunEngineTextCommand<shed::KestrowEngine>("kestrow", "wal_data.dat", c.argc, c.argv, c.out, c.err);
}

// The subcommands, by the options that ask for them; the first one asked for
// runs.
const plat::cli::Subcommand<Call> Subcommands[] = {
    {{"--design"}, RunDesign},                   // the design aid
    {{"--schedule", "--cutoff="}, RunStudy},     // the schedule and the cut-off finder
    {{"--export=", "--import="}, RunEngineText}, // engines as text
    {{"--batch", "--list"}, RunSweepCommand},    // the results form's run; the rest
};

} // namespace

int RunKestrowBatch(int argc, char** argv, std::ostream& out, std::ostream& err, const OvalPictureWriter& writeOval)
{
    const Call call{argc, argv, out, err, writeOval};
    return plat::cli::Pick(Subcommands, argc, argv).run(call);
}

} // namespace kestrow
