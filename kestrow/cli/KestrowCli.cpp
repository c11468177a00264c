#include "KestrowCli.h"

#include "CommandLine.h"
#include "DesignCommandLine.h"
#include "DimensionFields.h"
#include "EngineFields.h"
#include "EngineTextCommand.h"
#include "Json.h"
#include "NumFmt.h"
#include "ResultCaptions.h"
#include "ResultsSession.h"
#include "Shed.h"
#include "StudyCommandLine.h"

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

void PrintJson(std::ostream& out, const ResultsSession& s, const std::vector<std::string>& warnings)
{
    using plat::cli::Json;
    const SweepFigures& f = s.Figures();
    const RevolutionFigures& r = f.revolution;
    Json doc = Json::object();
    doc["LbName"] = shed::NameText(s.Engine().Name);
    doc["EdLa_ang"] = s.AngleText();
    for (int l = 0; l < ResultLabelCount; ++l) {
        const auto label = static_cast<ResultLabel>(l);
        doc[LabelName(label)] = s.Text(label);
    }
    Json events = Json::array(), found = Json::array();
    for (int j = 0; j < EventCount; ++j) {
        events.push_back(r.events.found[j] ? Json(r.events.percent[j]) : Json(nullptr));
        found.push_back(r.events.found[j]);
    }
    Json values = Json::object();
    values["EventPercent"] = events;
    values["EventFound"] = found;
    values["LeadBack"] = r.leadBack;
    values["LeadFront"] = r.leadFront;
    values["PortOpeningBack"] = r.portOpeningBack;
    values["PortOpeningFront"] = r.portOpeningFront;
    values["DieDeflection"] = f.dieDeflection;
    values["EccRodLength"] = f.eccRodLength;
    values["ReturnCrankLength"] = f.returnCrankLength;
    values["ReturnCrankAngle"] = f.returnCrankAngle;
    values["LinkMin"] = f.linkMin;
    values["LinkMax"] = f.linkMax;
    values["MidGearArmAngle"] = f.midGearArmAngle;
    values["ArmAngle"] = f.armAngle;
    values["TravelMax"] = r.travel.max;
    values["TravelMin"] = r.travel.min;
    values["TravelCentre"] = f.travelCentre;
    values["Direction"] = f.direction;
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
    out << C::SetAngle << ' ' << C::RelativeToMidGear << ' ' << C::PositiveDownwards << ": " << s.AngleText()
        << '\n';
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

} // namespace

bool IsBatchInvocation(int argc, char**) { return argc > 1; }

int RunKestrowBatch(int argc, char** argv, std::ostream& out, std::ostream& err, const OvalPictureWriter& writeOval)
{
    if (design::IsDesignInvocation(argc, argv)) // the design aid
        return design::RunDesignCommandLine(argc, argv, out, err, &err == &std::cerr && ::isatty(STDERR_FILENO) == 1);
    if (study::IsStudyInvocation(argc, argv)) // the schedule and the cut-off finder
        return study::RunStudyCommandLine(argc, argv, out, err);
    if (shed::IsEngineTextInvocation(argc, argv)) // engines as text
        return shed::RunEngineTextCommand<shed::KestrowEngine>("kestrow", "wal_data.dat", argc, argv, out, err);
    plat::cli::CommandLine cl("kestrow", Usage);
    bool batch = false, list = false;
    std::string engine, angle;
    cl.App().add_flag("--batch", batch);
    cl.App().add_flag("--list", list);
    CLI::Option* engineOpt = cl.AddValue("--engine", engine, "NAME");
    CLI::Option* angleOpt = cl.AddValue("--angle", angle, "DEG");
    std::string oval;
    CLI::Option* ovalOpt = cl.AddValue("--oval", oval, "FILE");
    if (!cl.Parse(argc, argv, err))
        return plat::cli::ExitUsage;
    if (cl.Common().help)
        return cl.Help(out);
    if (batch && list)
        return cl.UsageError(err, "--batch and --list cannot be combined");
    if (!batch && !list)
        return cl.UsageError(err, "nothing to do: give --batch, --list or --help");
    if (batch && (engineOpt->count() == 0 || angleOpt->count() == 0))
        return cl.UsageError(err, "--batch needs --engine NAME and --angle DEG");
    if (const std::string p = shed::EngineNameProblem("--engine", engine); batch && !p.empty())
        return cl.UsageError(err, p);
    if (ovalOpt->count() != 0 && (!batch || oval.empty()))
        return cl.UsageError(err, "--oval FILE goes with --batch");
    if (ovalOpt->count() != 0 && !writeOval)
        return cl.UsageError(err, "--oval needs the program built with its windows");
    if (batch) {
        // The angle as the results form reads its box: its first 29
        // characters, a finite number within the gear's reach.
        double degrees = 0;
        std::string problem;
        if (!plat::cli::NumberOption("--angle", angle.substr(0, shed::BoxChars), degrees, problem))
            return cl.UsageError(err, problem);
        if (!(std::fabs(degrees) <= MaxAngle))
            return cl.UsageError(err, plat::cli::OutOfRange("--angle", angle, "-90 .. 90",
                                                            "the lifting-arm angle in degrees from mid gear"));
    }

    const std::string dataFile = cl.InDir("wal_data.dat");
    if (const std::string why = plat::FileReadProblem(dataFile); !why.empty())
        return cl.Failure(err, "cannot read the engine file " + dataFile + ": " + why);

    plat::cli::ConsoleUi ui("kestrow", err);
    shed::NameList names;
    shed::TShed<shed::KestrowEngine> store(dataFile, ui, names);
    // The store has said why in its box; nothing is listed or run.
    if (!store.ReadProblem().empty())
        return plat::cli::ExitFailed;
    store.LoadEngines();
    if (store.LoadFailed())
        return plat::cli::ExitFailed; // the store has said why

    if (list) {
        for (const auto& n : Sorted(names.names))
            out << plat::PrintableText(n) << '\n';
        return plat::cli::ExitDone;
    }

    shed::KestrowEngine picked{};
    if (!store.FindEngine(engine, picked))
        return cl.Failure(err, "no engine named '" + plat::PrintableText(engine) + "' in " + dataFile);

    // A stored engine outside the ranges of its fields is not run, and
    // nothing is written.
    if (const std::string problem = shed::RangeProblem(picked); !problem.empty())
        return cl.Failure(err, problem);
    // "GET    RESULTS" reads the picked engine back from the form's boxes.
    shed::KestrowEngine current{};
    if (ThroughDimensionBoxes(picked, current) == NameMissing) {
        ui.MessageBox("Engine name required", "Message");
        return plat::cli::ExitFailed;
    }
    if (const std::string problem = shed::RangeProblem(current); !problem.empty())
        return cl.Failure(err, problem);
    ResultsSession session(ui);
    session.SetWorkDir(cl.Common().dir);
    try {
        session.ShowEngine(current);
        session.AngleChanged(angle);
        session.Go();
    } catch (const plat::EAbort& e) {
        return cl.Failure(err, std::string("the sweep was abandoned: ") + e.what());
    } catch (const plat::Exception& e) {
        ui.ErrorBox(e.what(), e.Cause());
        return plat::cli::ExitFailed;
    }

    if (cl.Common().json)
        PrintJson(out, session, ui.Warnings());
    else
        PrintForm(out, session);
    if (!oval.empty()) {
        std::string problem;
        if (!writeOval(session, oval, problem))
            return cl.Failure(err, problem);
    }
    return session.Warnings().empty() ? plat::cli::ExitDone : plat::cli::ExitUnreliable;
}

} // namespace kestrow
