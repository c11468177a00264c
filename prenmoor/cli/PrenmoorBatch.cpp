#include "PrenmoorBatch.h"
#include "TextTools.h"

#include "ConsoleUi.h"
#include "EngineFields.h"
#include "NumFmt.h"
#include "RunSession.h"
#include "StmData.h"
#include "MapCommandLine.h"
#include "Shed.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace prenmoor {

namespace {

const char* const Usage =
    "Usage:\n"
    "  prenmoor --batch --engine NAME --speed S[,S2,...] --cover T [--cb C] [--json]\n"
    "           [--outside-admission] [--dir FOLDER]\n"
    "  prenmoor --map ...   the performance map (see prenmoor --map --help)\n"
    "  prenmoor --help\n"
    "\n"
    "Runs the cylinder performance of engine NAME from eng_cyl.dat at each speed\n"
    "(mph for a locomotive, rpm for a stationary engine) with the cylinder covers\n"
    "at T deg C, as a pick of the engine followed by \"Get  Performance\" does on\n"
    "the forms. The working folder must hold eng_cyl.dat, valve.bin (written by\n"
    "Kestrow) and BINPSTM.BIN. Results.txt and detail.txt there are started\n"
    "afresh and receive the rows of every run; nothing is started before every\n"
    "option and input file has been checked.\n"
    "\n"
    "  --speed S[,S2,...]    speeds above 0\n"
    "  --cover T             cover temperature above -273.15 deg C\n"
    "  --cb C                blast discharge coefficient of a locomotive, above 0\n"
    "                        and at most 1 (0.9)\n"
    "  --json                one JSON object per run: the display's texts by\n"
    "                        control name, the boxes the run showed under\n"
    "                        \"warnings\" and the unrounded figures under \"values\"\n"
    "  --outside-admission   the valve travel is of an outside-admission gear: its\n"
    "                        first dead centre is the back end's, whose valve\n"
    "                        events then go with the end simulated first\n"
    "  --dir FOLDER          the working folder (default: the current folder)\n"
    "\n"
    "Message boxes of the run are printed to standard error. Exit status: 0 when\n"
    "every run finished, 1 when a run or the engine could not be done, 2 for a\n"
    "command line that cannot be used.\n";

struct Options {
    bool help = false;
    bool batch = false;
    bool json = false;
    bool outside = false;
    std::string engine;
    std::string speeds;
    std::string cover;
    std::string cb = "0.9";
    std::string dir;
    bool haveEngine = false, haveSpeed = false, haveCover = false;
};

// Returns an empty text when the options are usable, else what is wrong.
std::string ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&](std::string& into, bool* have) -> bool {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            if (have != nullptr)
                *have = true;
            return true;
        };
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--batch")
            o.batch = true;
        else if (a == "--json")
            o.json = true;
        else if (a == "--outside-admission")
            o.outside = true;
        else if (a == "--engine") {
            if (!value(o.engine, &o.haveEngine))
                return "--engine needs an engine name";
        } else if (a == "--speed") {
            if (!value(o.speeds, &o.haveSpeed))
                return "--speed needs one speed or a comma-separated list";
        } else if (a == "--cover") {
            if (!value(o.cover, &o.haveCover))
                return "--cover needs the cover temperature";
        } else if (a == "--cb") {
            if (!value(o.cb, nullptr))
                return "--cb needs the blast discharge coefficient";
        } else if (a == "--dir") {
            if (!value(o.dir, nullptr))
                return "--dir needs the working folder";
        } else
            return "unknown argument '" + a + "'";
    }
    if (o.help)
        return {};
    if (!o.batch)
        return "nothing to do without --batch";
    if (!o.haveEngine || o.engine.empty())
        return "--engine NAME is required";
    if (!o.haveSpeed || o.speeds.empty())
        return "--speed is required";
    if (!o.haveCover || o.cover.empty())
        return "--cover is required";
    return {};
}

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

bool FileExists(const char* path)
{
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

class NoPickList : public shed::IPickList {
public:
    void AddItem(const std::string&) override {}
};

// The display's controls in the order the JSON object lists them.
const char* const JsonControls[] = {"LbEngName", "EdSpeed",  "LblSpeed", "Ed_Tcover", "EdCutoff", "LbBackCo",
                                    "R_Stcons",  "LbStmV",   "R_Ihp",    "R_Effy",    "R_Bpress", "R_Mep",
                                    "R_Teff",    "R_MepF",   "R_MepB",   "R_StmF",    "R_StmB",   "EdSonic",
                                    "EdCrit",    "EdCret"};

void PrintJson(std::ostream& out, const TRecordingDisplay& d, const TRunOutcome& run,
               const std::vector<std::string>& warnings)
{
    out << '{';
    for (const char* name : JsonControls)
        out << plat::JsonString(name) << ':' << plat::JsonString(d.Text(name)) << ',';
    out << "\"warnings\":[";
    for (std::size_t i = 0; i < warnings.size(); ++i)
        out << (i > 0 ? "," : "") << plat::JsonString(warnings[i]);
    out << "],";
    const TRunFigures& f = run.Figures;
    out << "\"values\":{"
        << "\"SteamConsumption\":" << plat::JsonNumber(f.SteamConsumption) << ','
        << "\"ModifiedSteamConsumption\":" << plat::JsonNumber(f.ModifiedSteamConsumption) << ','
        << "\"Ihp\":" << plat::JsonNumber(f.Ihp) << ','
        << "\"Efficiency\":" << plat::JsonNumber(f.Efficiency) << ','
        << "\"BlastpipePsig\":" << plat::JsonNumber(f.BlastpipePsig) << ','
        << "\"Mep\":" << plat::JsonNumber(f.Mep) << ','
        << "\"TractiveEffort\":" << plat::JsonNumber(f.TractiveEffort) << ','
        << "\"WorkFront\":" << plat::JsonNumber(f.WorkFront) << ','
        << "\"WorkBack\":" << plat::JsonNumber(f.WorkBack) << ','
        << "\"SteamFront\":" << plat::JsonNumber(f.SteamFront) << ','
        << "\"SteamBack\":" << plat::JsonNumber(f.SteamBack) << ','
        << "\"AdmissionRatio\":" << plat::JsonNumber(f.AdmissionRatio) << ','
        << "\"Iterations\":" << f.Iterations << ','
        << "\"GaveUpDegrees\":" << f.GaveUpDegrees << "}}\n";}

void PrintFigures(std::ostream& out, const TRecordingDisplay& d)
{
    const auto t = [&d](const char* c) { return d.Text(c); };
    out << "ENGINE:\t" << t("LbEngName") << '\n';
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

// A number option: the text read as a box reads it, then its range. Returns
// what is wrong, or nothing.
std::string CheckNumber(const char* option, const std::string& text, double& value, bool (*inRange)(double),
                        const char* range)
{
    try {
        value = plat::StrToFloat(text);
    } catch (const plat::EConvertError& e) {
        return std::string(option) + ": " + e.what();
    }
    if (!inRange(value))
        return std::string(option) + " " + text + " is outside its range: " + range;
    return {};
}

// Every number of the command line; what is wrong with the first bad one.
std::string CheckNumbers(const Options& o)
{
    double v;
    for (const std::string& speed : SplitSpeeds(o.speeds))
        if (std::string why = CheckNumber("--speed", speed, v, [](double x) { return x > 0; },
                                          "a speed above 0 (mph or rpm)");
            !why.empty())
            return why;
    if (std::string why = CheckNumber("--cover", o.cover, v, [](double x) { return x > -273.15; },
                                      "a temperature above -273.15 deg C");
        !why.empty())
        return why;
    return CheckNumber("--cb", o.cb, v, [](double x) { return x > 0 && x <= 1; },
                       "a blast discharge coefficient above 0 and at most 1");
}

} // namespace

int RunPrenmoorBatch(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    if (study::IsMapInvocation(argc, argv)) // the performance map, a progress line on a terminal
        return study::RunMapCommandLine(argc, argv, out, err, &err == &std::cerr && ::isatty(2) == 1);
    Options o;
    std::string problem = ParseOptions(argc, argv, o);
    if (o.help) {
        out << Usage;
        return 0;
    }
    if (problem.empty() && o.batch)
        problem = CheckNumbers(o);
    if (!problem.empty()) {
        err << "prenmoor: " << problem << "\n\n" << Usage;
        return 2;
    }

    TConsoleUi ui(err);
    // The store would create a missing record file; a batch run leaves the
    // folder as it finds it.
    const std::string store = plat::JoinPath(o.dir, "eng_cyl.dat");
    if (!FileExists(store.c_str())) {
        err << "prenmoor: " << store << " not found in the working folder\n";
        return 1;
    }
    NoPickList pickList;
    shed::TShed<shed::PrenmoorEngine> engines(store, ui, pickList);
    engines.LoadEngines();
    shed::PrenmoorEngine record{};
    if (!engines.FindEngine(o.engine, record))
        return 1;
    // The input files of the runs, before the result files are touched.
    const bool inputsOk = plat::RunHandler(ui, [&] {
        (void)ReadValveTravelFile(plat::JoinPath(o.dir, shed::ValveFileName), ui);
        TStmData table(ui, plat::JoinPath(o.dir, "BINPSTM.BIN"));
    });
    if (!inputsOk)
        return 1;

    // The pick: the boxes show the record, the result files start afresh.
    TRecordingDisplay display;
    TPerformanceSession session(ui, o.dir);
    session.SetDisplay(&display);
    session.SetOutsideAdmission(o.outside);
    TEngineFields fields;
    bool started = false;
    bool ok = plat::RunHandler(ui, [&] { started = session.Pick(record, fields); });
    if (!ok)
        return 1;
    if (!started) {
        err << "prenmoor: cannot write Results.txt and detail.txt in the working folder; neither was touched\n";
        return 1;
    }

    fields.Ed_Tcover = o.cover;
    fields.Ed_Cb = o.cb;
    bool first = true;
    for (const std::string& speedText : SplitSpeeds(o.speeds)) {
        // "Get  Performance" with the speed typed into its box.
        fields.EdSpeed = speedText;
        const std::size_t boxesBefore = ui.shown.size();
        std::optional<TRunOutcome> outcome;
        ok = plat::RunHandler(ui, [&] { outcome = session.GetPerformance(fields); });
        if (!ok || !outcome)
            return 1;
        if (o.json)
            PrintJson(out, display, *outcome,
                      std::vector<std::string>(ui.shown.begin() + static_cast<std::ptrdiff_t>(boxesBefore),
                                               ui.shown.end()));
        else {
            if (!first)
                out << '\n';
            PrintFigures(out, display);
        }
        first = false;
        out.flush();
    }
    return 0;
}

} // namespace prenmoor
