/*
 * Runs the program from its command line: Parse turns the arguments into Options, and
 * RunKestrowBatch then prints the help, lists the stored engines or sweeps one of them. For a
 * sweep the engine goes from the store through the dimension boxes into a ResultsSession, which
 * takes the angle text and is told to go. PrintJson or PrintForm reads labels and figures from
 * that session afterwards, so both rely on a sweep that ended without an exception. Results go to
 * out, problems and dialogs to err, and the return value is the exit status.
 */
#include "KestrowBatch.h"
#include "TextTools.h"

#include "DimensionFields.h"
#include "HeadlessUi.h"
#include "ResultsSession.h"
#include "NumFmt.h"
#include "Shed.h"
#include "ValveGear.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kestrow {

namespace {

constexpr const char* Usage =
    "Usage:\n"
    "  kestrow --batch --engine NAME --angle DEG [--json] [--dir FOLDER]\n"
    "  kestrow --list [--dir FOLDER]\n"
    "  kestrow --help\n"
    "\n"
    "Runs the valve-gear sweep of a stored engine without windows. The working\n"
    "folder (or FOLDER) holds wal_data.dat; results.txt and valve.bin are\n"
    "written there, as the \"Go\" button of the results form writes them.\n"
    "\n"
    "  --batch         run the sweep of the engine NAME at the lifting-arm angle DEG\n"
    "                  (degrees relative to mid gear, positive downwards)\n"
    "  --engine NAME   the stored engine (as in the engine list)\n"
    "  --angle DEG     the lifting-arm angle, as typed into the results form\n"
    "  --json          print one JSON object instead of the form's figures\n"
    "  --list          print the names of the stored engines\n"
    "  --dir FOLDER    the working folder (default: the current folder)\n"
    "  --help          print this text\n"
    "\n"
    "Exit status: 0 done, 1 the run failed, 2 wrong command line.\n";

struct Options {
    bool batch = false, list = false, help = false, json = false;
    // These tell an option that was given from one that was not, since the text alone cannot:
    // "--engine=" leaves engine empty but sets haveEngine.
    bool haveEngine = false, haveAngle = false;
    std::string engine, angle, dir;
};

// Parses the command line; returns false with a message on a wrong one.
bool Parse(int argc, char** argv, Options& o, std::string& problem)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string value;
        bool inlineValue = false;
        if (a.rfind("--", 0) == 0) {
            // The split is at the first '=', so "--engine=A=B" asks for the engine "A=B". Only
            // arguments that start with "--" are split.
            const auto eq = a.find('=');
            if (eq != std::string::npos) {
                value = a.substr(eq + 1);
                a = a.substr(0, eq);
                inlineValue = true;
            }
        }
        const auto takeValue = [&](std::string& into) {
            if (inlineValue) {
                into = value;
                return true;
            }
            if (i + 1 >= argc) {
                problem = a + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like, so "--angle -12.5" works and the
            // minus sign is not mistaken for an option. Advancing i keeps the loop from reading
            // the value again as an argument.
            into = argv[++i];
            return true;
        };
        if (a == "--batch")
            o.batch = true;
        else if (a == "--list")
            o.list = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--json")
            o.json = true;
        else if (a == "--engine") {
            if (!takeValue(o.engine))
                return false;
            o.haveEngine = true;
        } else if (a == "--angle") {
            if (!takeValue(o.angle))
                return false;
            o.haveAngle = true;
        } else if (a == "--dir") {
            if (!takeValue(o.dir))
                return false;
        } else {
            problem = "unknown argument '" + std::string(argv[i]) + "'";
            return false;
        }
    }
    // Help wins over the checks below, so "--help --batch" is accepted without an engine. An
    // unknown argument or a lacking value has already returned false inside the loop.
    if (o.help)
        return true;
    if (o.batch && o.list) {
        problem = "--batch and --list cannot be combined";
        return false;
    }
    if (!o.batch && !o.list) {
        problem = "nothing to do: give --batch, --list or --help";
        return false;
    }
    if (o.batch && (!o.haveEngine || !o.haveAngle)) {
        problem = "--batch needs --engine NAME and --angle DEG";
        return false;
    }
    return true;
}

// Stands in for the list box that the store fills; RunKestrowBatch reads the names from it for
// --list.
class NameList : public shed::IPickList {
public:
    std::vector<std::string> names;
    void AddItem(const std::string& name) override { names.push_back(name); }
};

void PrintJson(std::ostream& out, const ResultsSession& g, const std::vector<std::string>& warnings)
{
    const std::string& angleText = g.AngleText();
    // The label texts are written as strings, just as the form shows them, and the figures follow
    // as numbers under "values". An event that was not found has null as its percentage, so its
    // substitute of 0 or 100 cannot be taken for a measured one.
    const SweepFigures f = g.Figures();
    out << "{\n";
    out << "  \"LbName\": " << plat::JsonString(shed::NameText(g.Engine().Name)) << ",\n";
    out << "  \"EdLa_ang\": " << plat::JsonString(angleText) << ",\n";
    for (int l = 0; l < ResultLabelCount; ++l) {
        const auto label = static_cast<ResultLabel>(l);
        out << "  \"" << LabelName(label) << "\": " << plat::JsonString(g.Text(label)) << ",\n";
    }
    out << "  \"values\": {\n";
    out << "    \"EventPercent\": [";
    for (int j = 0; j < EventCount; ++j)
        out << (j ? ", " : "") << (f.eventFound[j] ? plat::JsonNumber(f.eventPercent[j]) : "null");
    out << "],\n";
    out << "    \"EventFound\": [";
    for (int j = 0; j < EventCount; ++j)
        out << (j ? ", " : "") << (f.eventFound[j] ? "true" : "false");
    out << "],\n";
    const std::pair<const char*, double> values[] = {
        {"LeadBack", f.leadBack},
        {"LeadFront", f.leadFront},
        {"PortOpeningBack", f.portOpeningBack},
        {"PortOpeningFront", f.portOpeningFront},
        {"DieDeflection", f.dieDeflection},
        {"EccRodLength", f.eccRodLength},
        {"ReturnCrankLength", f.returnCrankLength},
        {"ReturnCrankAngle", f.returnCrankAngle},
        {"LinkMin", f.linkMin},
        {"LinkMax", f.linkMax},
        {"MidGearArmAngle", f.midGearArmAngle},
        {"ArmAngle", f.armAngle},
        {"TravelMax", f.travelMax},
        {"TravelMin", f.travelMin},
        {"TravelCentre", f.travelCentre},
    };
    // Each of these lines can end with a comma because "Direction" follows as the last member of
    // the object.
    for (const auto& [name, v] : values)
        out << "    \"" << name << "\": " << plat::JsonNumber(v) << ",\n";
    out << "    \"Direction\": " << f.direction << "\n";
    out << "  },\n";
    out << "  \"warnings\": [";
    for (std::size_t i = 0; i < warnings.size(); ++i)
        out << (i ? ", " : "") << plat::JsonString(warnings[i]);
    out << "]\n";
    out << "}\n";
}

void PrintForm(std::ostream& out, const ResultsSession& g)
{
    const std::string& angleText = g.AngleText();
    using L = ResultLabel;
    // A text that is already as wide as the column is kept whole and pushes the next column to the
    // right; nothing is cut off.
    const auto pad = [](std::string s, std::size_t width) {
        if (s.size() < width)
            s.resize(width, ' ');
        return s;
    };
    const auto pair = [&](const char* caption, L back, L front) {
        out << pad(caption, 36) << pad(g.Text(back), 12) << g.Text(front) << '\n';
    };
    const auto single = [&](const std::string& caption, L label, const char* unit) {
        out << pad(caption, 36) << g.Text(label) << unit << '\n';
    };
    out << "ENGINE: " << shed::NameText(g.Engine().Name) << '\n';
    // No blank is needed before the label, as its text begins with one: " down " or " up ".
    out << "In mid-gear the lifting arm points" << g.Text(L::LbMid_deg) << '\n';
    out << "Set Lifting arm angle relative to mid-gear (Positive  downwards): " << angleText << '\n';
    out << "This corresponds to a die deflection, with engine on dead centres,  of   "
        << g.Text(L::LbDieDef) << '\n';
    out << '\n';
    out << pad("VALVE  EVENTS  (%)", 36) << pad("Back", 12) << "Front" << '\n';
    pair("Admission", L::LbAdmB, L::LbAdmF);
    pair("Cut off", L::LbCoB, L::LbCoF);
    pair("Exhaust", L::LbExB, L::LbExF);
    pair("Compression", L::LbCpB, L::LbCpF);
    pair("Lead", L::LbLeadB, L::LbLeadF);
    pair("Max. port opening", L::LbPopB, L::LbPopF);
    out << '\n';
    // The caption is itself a label, because whether the return crank lags or leads the main crank
    // depends on the valve type.
    single(g.Text(L::LbAngleText), L::LbAngle, " deg.");
    single("Minimum angle of link (anticlock.)", L::LbLinkmin, " deg.");
    single("Maximum angle of link(clock.)", L::LbLinkmax, " deg.");
    single("Length of eccentric rod  =  ", L::LbEccRod, "");
    single("Length of return crank     =", L::LbRetcrank, "");
}

} // namespace

// Looks for the arguments that choose a headless action, before any real parsing. They must match
// exactly, and "--json" or "--engine" alone does not count.
bool IsBatchInvocation(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--batch" || a == "--list" || a == "--help" || a == "-h")
            return true;
    }
    return false;
}

int RunKestrowBatch(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    Options o;
    std::string problem;
    if (!Parse(argc, argv, o, problem)) {
        err << "kestrow: " << problem << "\n\n" << Usage;
        return 2;
    }
    if (o.help) {
        out << Usage;
        return 0;
    }

    // The folder is used as a plain prefix, so it needs its closing slash: "data" gives
    // "data/wal_data.dat". An empty one stays empty and means the current folder.
    std::string dir = o.dir;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    const std::string dataFile = dir + "wal_data.dat";
    struct stat st {};
    // Checked before the store is built, so a missing file, or a folder of that name, ends with a
    // clear message and status 1.
    if (::stat(dataFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        err << "kestrow: cannot find the engine file " << dataFile << '\n';
        return 1;
    }

    HeadlessUi ui(err);
    NameList names;
    shed::TShed<shed::KestrowEngine> store(dataFile, ui, names);
    store.LoadEngines();

    if (o.list) {
        // The engine list of the data-entry form is sorted, letter case aside.
        std::vector<std::string> sorted = names.names;
        // Names that differ only in letter case are ordered by their bytes, so "Abc" comes before
        // "abc" whatever their order in the file. The cast to unsigned char is needed because
        // tolower is undefined for negative values other than EOF.
        std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
            const auto lower = [](std::string s) {
                for (char& c : s)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                return s;
            };
            const std::string la = lower(a), lb = lower(b);
            return la != lb ? la < lb : a < b;
        });
        for (const auto& n : sorted)
            out << n << '\n';
        return 0;
    }

    shed::KestrowEngine current{};
    // The typed name is cut to MaxNameChars before the search, so characters beyond that do not
    // affect the match. The message below still shows the name in full.
    if (!store.FindEngine(o.engine.substr(0, shed::MaxNameChars), current)) {
        err << "kestrow: no engine named '" << o.engine << "' in " << dataFile << '\n';
        return 1;
    }

    // The form reads a picked engine back from its boxes on "GET    RESULTS".
    shed::KestrowEngine handed{};
    if (ThroughDimensionBoxes(current, handed) == NameMissing) {
        ui.MessageBox("Engine name required", "Message");
        return 1;
    }
    ResultsSession session(ui);
    session.SetWorkDir(dir);
    try {
        // The order matters: the session gets its engine first, then the angle text, and only then
        // is the sweep started with both.
        session.ShowEngine(handed);
        session.AngleChanged(o.angle);
        session.Go();
    } catch (const plat::EAbort& e) {
        // A results file that cannot be written has already raised its own message box before the
        // EAbort, so only a line is printed here and no error box is recorded.
        err << "kestrow: the sweep was abandoned: " << e.what() << '\n';
        return 1;
    } catch (const plat::Exception& e) {
        ui.ErrorBox(e.what());
        return 1;
    }

    // Warnings do not change the exit status: a sweep with steps that could not be assembled still
    // prints its figures and returns 0. The JSON output repeats the warnings, while with the plain
    // form they appear on the error stream alone.
    if (o.json)
        PrintJson(out, session, ui.Warnings());
    else
        PrintForm(out, session);
    return 0;
}

} // namespace kestrow
