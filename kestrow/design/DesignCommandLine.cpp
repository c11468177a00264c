/*
 * Runs one --design command from its arguments to its exit code: the options become a
 * DesignRequest, DesignGear searches for a better gear, and the result is printed as a text report
 * or as JSON. Options that can be judged alone are checked before the stored engine is read; the
 * default variables and the bounds come after it, because they depend on its dimensions. The
 * engine store is written only after a finished, improved design, and before the result is
 * printed, so the output can carry the new name. The text and JSON writers both work from the same
 * DesignResult and DesignRequest.
 */
#include "DesignCommandLine.h"

#include "CommandLine.h"
#include "EngineFields.h"
#include "EngineText.h"
#include "Interrupt.h"
#include "Json.h"
#include "NumFmt.h"
#include "ProposalStore.h"
#include "Shed.h"
#include "TextTools.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace kestrow::design {

namespace {

// The defaults quoted here are set elsewhere, the 15 % range in RunDesignCommandLine, so a changed
// default must be changed in both places. The parser also keeps limits this text leaves out:
// --range accepts 0 to 50, and a cut-off must lie strictly between 0 and 100.
constexpr const char* Usage =
    "Usage:\n"
    "  kestrow --design --engine NAME [--vary F1,F2,...] [--range PCT] [--bounds F=LO:HI,...]\n"
    "          [--cutoffs LIST] [--gear fore|back|both] [--save-as NEW_NAME] [--json]\n"
    "          [--threads N] [--dir FOLDER]\n"
    "\n"
    "Proposes dimensions of a stored gear that make the two cylinder ends cut off\n"
    "alike: it minimises the worst difference between the front and back cut-offs\n"
    "(% of stroke) at the listed mean cut-offs, with the cut-off finder giving the\n"
    "lifting-arm angle of each. A proposal keeps the full-gear cut-off (less 1 %\n"
    "at most), the leads (within 0.005 in), the port openings (95 % at least) and,\n"
    "on a slot-and-die gear, the die deflection (5 % more at most); the gear must\n"
    "assemble and settle from mid gear to full gear. The original record is never\n"
    "changed.\n"
    "\n"
    "  --vary F1,F2,...  the dimensions to vary, by record field name: Conrod,\n"
    "                    Rcrank, CrtoLt, CrtoLtv, CrtoLa, CrtoLav, TtoT, Bset,\n"
    "                    Radrod, Larm, Alink, Dlink, LetoDa, PrVs, Comb, CombTop,\n"
    "                    Susp, Susploc (default: CrtoLt, CrtoLtv, CrtoLa, CrtoLav,\n"
    "                    Radrod, Larm, and Susp, Susploc on a suspension-link gear)\n"
    "  --range PCT       each varies within +-PCT % of its value (default 15)\n"
    "  --bounds F=LO:HI  bounds of single variables, in their units\n"
    "  --cutoffs LIST    the mean cut-offs compared, % (default 15,25,40,55,70)\n"
    "  --gear G          fore, back or both (default both)\n"
    "  --save-as NAME    store the proposal as a new engine NAME\n"
    "  --json            print one JSON object; its \"proposal\" is the proposed\n"
    "                    engine as kestrow --import reads it\n"
    "  --threads N       worker threads (default 1)\n"
    "  --engine NAME     the stored engine\n"
    "  --dir FOLDER      the working folder (default: the current folder)\n"
    "\n"
    "Exit status: 0 done (improved or not), 1 the engine or a file cannot be read\n"
    "or written, or the design was stopped, 2 wrong command line, an engine that\n"
    "cannot be judged as it is, or a --save-as name that is stored already.\n";

// For numbers quoted inside a sentence or label, such as a cut-off or a present value; the table
// columns use Fixed, so that their decimals line up.
std::string Fmt(double v) { return plat::FormatGeneral(v, 4); }

// Gives a set number of decimals, so 2.5 with 4 decimals becomes "2.5000". snprintf cuts the text
// at 63 characters rather than running past the buffer.
std::string Fixed(double v, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Keeps empty items so that the caller's check of each item can refuse them: "15,,40" gives three
// parts, the middle one empty. Empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    // getline reports nothing after a final separator, so "15,25," would pass as two good items;
    // the empty third part is added here to make the stray comma visible.
    if (!text.empty() && text.back() == sep)
        parts.emplace_back();
    return parts;
}

// The match is exact, including upper and lower case, as these are record field names.
bool IsDesignable(const std::string& f)
{
    for (const std::string& d : DesignableFields())
        if (d == f)
            return true;
    return false;
}


std::string GearWord(bool reverse) { return reverse ? "back" : "fore"; }

// Used for both the before and the after point, so the two objects have the same keys. Values go
// in unrounded, with the unit in the key's ending.
plat::cli::Json PointJson(const CutoffPoint& p)
{
    plat::cli::Json j;
    j["angle_deg"] = p.angleDeg;
    j["cutoff_front_pct"] = p.front;
    j["cutoff_back_pct"] = p.back;
    j["difference_pct"] = p.Difference();
    j["lead_front_in"] = p.leadFront;
    j["lead_back_in"] = p.leadBack;
    j["port_opening_front_in"] = p.openingFront;
    j["port_opening_back_in"] = p.openingBack;
    return j;
}

} // namespace

// Looks for the exact word anywhere after the program name, so the option may stand in any
// position. It parses nothing else; RunDesignCommandLine goes through the same arguments again.
bool IsDesignInvocation(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--design")
            return true;
    return false;
}

// Needs the before and after lists of points and of full gears to have the same length and order:
// the loops count over the before list and use the same index in the after list.
std::string DesignReport(const DesignResult& r, const DesignRequest& request)
{
    std::ostringstream o;
    o << "Design of " << plat::PrintableText(shed::NameText(r.original.Name)) << ": front and back cut-offs evened in "
      << GearsName(request.gears) << (request.gears == DesignGears::Both ? " gears" : " gear") << "\n\n";
    o << "Variable      Unit      Old        New     Change\n";
    for (const DesignVariable& v : request.vary) {
        // The change is taken from the unrounded values, so it can differ from the printed columns
        // in the last digit: 1.00004 to 1.00006 prints as 1.0000 and 1.0001 with a change of
        // +0.0000.
        const double before = FieldValue(r.original, v.field), after = FieldValue(r.proposal, v.field);
        char line[160];
        std::snprintf(line, sizeof line, "%-12s  %-5s %9s  %9s  %+9.4f\n", v.field.c_str(), FieldUnit(v.field),
                      Fixed(before, 4).c_str(), Fixed(after, 4).c_str(), after - before);
        o << line;
    }
    o << "\nGear  Cut-off    Angle before  Front   Back    Diff  |  Angle after  Front   Back    Diff\n";
    for (std::size_t i = 0; i < r.before.points.size(); ++i) {
        const CutoffPoint &b = r.before.points[i], &a = r.after.points[i];
        char line[200];
        // The gear and the cut-off come from the before point alone and label both halves of the
        // row, which holds only while the two lists run in step.
        std::snprintf(line, sizeof line, "%-4s  %5.1f %%   %10.3f  %6.2f  %6.2f  %6.2f  |  %10.3f  %6.2f  %6.2f  %6.2f\n",
                      GearWord(b.reverse).c_str(), b.cutoffPct, b.angleDeg, b.front, b.back, b.Difference(),
                      a.angleDeg, a.front, a.back, a.Difference());
        o << line;
    }
    o << "\nWorst difference: " << Fixed(r.before.worst, 2) << " % before, " << Fixed(r.after.worst, 2)
      << " % after\n";
    for (std::size_t i = 0; i < r.before.fullGears.size(); ++i) {
        const FullGear &b = r.before.fullGears[i], &a = r.after.fullGears[i];
        o << "Full " << GearWord(b.reverse) << " gear cut-off (front/back): " << Fixed(b.front, 2) << " / "
          << Fixed(b.back, 2) << " % at " << Fixed(b.angleDeg, 0) << " deg before, " << Fixed(a.front, 2) << " / "
          << Fixed(a.back, 2) << " % at " << Fixed(a.angleDeg, 0) << " deg after\n";
    }
    o << "Leads and port openings (front/back, in):\n";
    for (std::size_t i = 0; i < r.before.points.size(); ++i) {
        const CutoffPoint &b = r.before.points[i], &a = r.after.points[i];
        o << "  " << GearWord(b.reverse) << " " << Fmt(b.cutoffPct) << " %: lead " << Fixed(b.leadFront, 4) << " / "
          << Fixed(b.leadBack, 4) << " -> " << Fixed(a.leadFront, 4) << " / " << Fixed(a.leadBack, 4)
          << ", port opening " << Fixed(b.openingFront, 4) << " / " << Fixed(b.openingBack, 4) << " -> "
          << Fixed(a.openingFront, 4) << " / " << Fixed(a.openingBack, 4) << '\n';
    }
    // The text report gives the deflection for this radius rod type only, whereas the JSON gives
    // both figures for every gear.
    if (r.original.RadiusRodType == 1)
        o << "Die deflection: " << Fixed(r.before.dieDeflection, 4) << " in before, "
          << Fixed(r.after.dieDeflection, 4) << " in after\n";
    o << '\n'
      << (r.improved ? "Improved." : "Not improved: " + r.note + "; the original stands.") << " Time "
      << Fixed(r.seconds, 1) << " s, " << r.evaluations << " gears tried.\n";
    return o.str();
}

// Unlike the text report, this gives the note whether or not the gear improved, and leaves numbers
// unrounded for the program that reads them.
std::string DesignJson(const DesignResult& r, const DesignRequest& request)
{
    using plat::cli::Json;
    Json doc;
    doc["engine"] = shed::NameText(r.original.Name);
    doc["gear"] = GearsName(request.gears);
    doc["improved"] = r.improved;
    doc["note"] = r.note;
    Json vars = Json::array();
    for (const DesignVariable& v : request.vary) {
        Json j;
        j["field"] = v.field;
        j["unit"] = FieldUnit(v.field);
        j["lower"] = v.lower;
        j["upper"] = v.upper;
        j["old"] = FieldValue(r.original, v.field);
        j["new"] = FieldValue(r.proposal, v.field);
        j["change"] = FieldValue(r.proposal, v.field) - FieldValue(r.original, v.field);
        vars.push_back(j);
    }
    doc["variables"] = vars;
    Json points = Json::array();
    for (std::size_t i = 0; i < r.before.points.size(); ++i) {
        Json j;
        j["gear"] = GearWord(r.before.points[i].reverse);
        j["cutoff_pct"] = r.before.points[i].cutoffPct;
        j["before"] = PointJson(r.before.points[i]);
        j["after"] = PointJson(r.after.points[i]);
        points.push_back(j);
    }
    doc["cutoffs"] = points;
    Json full = Json::array();
    for (std::size_t i = 0; i < r.before.fullGears.size(); ++i) {
        const FullGear &b = r.before.fullGears[i], &a = r.after.fullGears[i];
        Json j;
        j["gear"] = GearWord(b.reverse);
        j["before"] = {{"angle_deg", b.angleDeg}, {"cutoff_front_pct", b.front}, {"cutoff_back_pct", b.back}};
        j["after"] = {{"angle_deg", a.angleDeg}, {"cutoff_front_pct", a.front}, {"cutoff_back_pct", a.back}};
        full.push_back(j);
    }
    doc["full_gear"] = full;
    doc["worst_difference_before_pct"] = r.before.worst;
    doc["worst_difference_after_pct"] = r.after.worst;
    doc["die_deflection_before_in"] = r.before.dieDeflection;
    doc["die_deflection_after_in"] = r.after.dieDeflection;
    doc["seconds"] = r.seconds;
    doc["evaluations"] = r.evaluations;
    std::string text, problem;
    shed::EnginesToText(std::vector<shed::KestrowEngine>{r.proposal}, text, problem);
    // The engine text is parsed back so that the proposal is nested as JSON and not as one long
    // quoted string. After a successful save its name is already the new one.
    doc["proposal"] = Json::parse(text);
    return plat::cli::WriteJson(doc);
}

// Results and help go to out, while errors and progress go to err, so a --json result can be piped
// without other text mixed in.
int RunDesignCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err, bool progressOnTerminal)
{
    plat::cli::CommandLine cl("kestrow", Usage);
    bool design = false;
    // Values are taken as text so that the checks below can quote what was typed; whether an
    // option was given at all is told by its count, not by an empty string.
    std::string engine, vary, range, bounds, cutoffs, gear, saveAs, threads;
    // Registered only so that the parser accepts the word; the value is not read afterwards.
    cl.App().add_flag("--design", design);
    CLI::Option* engineOpt = cl.AddValue("--engine", engine, "NAME");
    CLI::Option* varyOpt = cl.AddValue("--vary", vary, "F1,F2,...");
    CLI::Option* rangeOpt = cl.AddValue("--range", range, "PCT");
    CLI::Option* boundsOpt = cl.AddValue("--bounds", bounds, "F=LO:HI,...");
    CLI::Option* cutoffsOpt = cl.AddValue("--cutoffs", cutoffs, "LIST");
    CLI::Option* gearOpt = cl.AddValue("--gear", gear, "fore|back|both");
    CLI::Option* saveOpt = cl.AddValue("--save-as", saveAs, "NEW_NAME");
    CLI::Option* threadsOpt = cl.AddValue("--threads", threads, "N");
    if (!cl.Parse(argc, argv, err))
        return plat::cli::ExitUsage;
    // Comes before the check for --engine, so that help can be asked for without naming an engine.
    if (cl.Common().help)
        return cl.Help(out);
    if (engineOpt->count() == 0)
        return cl.UsageError(err, "--design needs --engine NAME");
    if (const std::string p = shed::EngineNameProblem("--engine", engine); !p.empty())
        return cl.UsageError(err, p);
    if (saveOpt->count() > 0) {
        if (saveAs.empty())
            return cl.UsageError(err, "--save-as needs a name");
        if (const std::string p = shed::EngineNameProblem("--save-as", saveAs); !p.empty())
            return cl.UsageError(err, p);
    }

    DesignRequest request;
    std::string problem;
    double rangePct = 15;
    if (rangeOpt->count() > 0) {
        if (!plat::cli::NumberOption("--range", range, rangePct, problem))
            return cl.UsageError(err, problem);
        // Written as a negated range test so that a NaN, for which every comparison is false, is
        // refused as well.
        if (!(rangePct >= 0 && rangePct <= 50))
            return cl.UsageError(err, plat::cli::OutOfRange("--range", range, "0 .. 50", "percent of each value"));
    }
    if (cutoffsOpt->count() > 0) {
        // The given list replaces the defaults: without this, "--cutoffs 30" would add 30 to them
        // instead of comparing at 30 alone.
        request.cutoffs.clear();
        for (const std::string& c : Split(cutoffs, ',')) {
            double v = 0;
            if (!plat::cli::NumberOption("--cutoffs", c, v, problem))
                return cl.UsageError(err, problem);
            if (!(v > 0 && v < 100))
                return cl.UsageError(err, plat::cli::OutOfRange("--cutoffs", c, "0 .. 100, both excluded",
                                                                "a mean cut-off in % of stroke"));
            request.cutoffs.push_back(v);
        }
    }
    if (gearOpt->count() > 0) {
        if (gear == "fore")
            request.gears = DesignGears::Fore;
        else if (gear == "back")
            request.gears = DesignGears::Back;
        else if (gear == "both")
            request.gears = DesignGears::Both;
        else
            return cl.UsageError(err, "--gear " + gear + " is not fore, back or both");
    }
    if (threadsOpt->count() > 0 && !plat::cli::ThreadsOption(threads, request.threads, problem))
        return cl.UsageError(err, problem);
    std::vector<std::string> fields;
    if (varyOpt->count() > 0) {
        for (const std::string& f : Split(vary, ',')) {
            // Names are checked before the engine is read, so a misspelt field is reported without
            // any file access.
            if (!IsDesignable(f))
                return cl.UsageError(err, "--vary: " + plat::PrintableText(f) +
                                              " is not a dimension the design may vary");
            fields.push_back(f);
        }
    }

    shed::KestrowEngine stored;
    if (!shed::LoadStoredEngine(cl.Common().dir, engine, stored, problem))
        return cl.Failure(err, problem);
    // Checked before the design so that a long search is not spent on a name that cannot be used.
    // SaveProposal can still report the name as taken, since another program may store it in the
    // meantime.
    if (saveOpt->count() > 0)
        for (const std::string& n : shed::StoredEngineNames<shed::KestrowEngine>(cl.Common().dir))
            if (n == saveAs)
                return cl.UsageError(err, "--save-as: an engine named " + plat::PrintableText(saveAs) +
                                              " is stored already; nothing is designed or saved");
    // Waits until the engine is loaded because the default set depends on the kind of gear.
    if (varyOpt->count() == 0)
        fields = DefaultDesignFields(stored);
    // Gives each variable its percentage range first, so that --bounds replaces the limits of the
    // named ones only. With 15 %, a value of 20 may move between 17 and 23.
    request.vary = VariablesWithin(stored, fields, rangePct);
    if (boundsOpt->count() > 0) {
        for (const std::string& b : Split(bounds, ',')) {
            // For "Larm=10:12" the "=" is at 4 and the ":" at 7, so the field is the first 4
            // characters, the lower bound the 2 between them and the upper bound the rest.
            const auto eq = b.find('='), colon = b.find(':');
            if (eq == std::string::npos || colon == std::string::npos || colon < eq)
                return cl.UsageError(err, "--bounds " + plat::PrintableText(b) + " is not F=LO:HI");
            const std::string f = b.substr(0, eq);
            double lo = 0, hi = 0;
            if (!plat::cli::NumberOption("--bounds", b.substr(eq + 1, colon - eq - 1), lo, problem) ||
                !plat::cli::NumberOption("--bounds", b.substr(colon + 1), hi, problem))
                return cl.UsageError(err, problem);
            bool found = false;
            for (DesignVariable& v : request.vary)
                if (v.field == f) {
                    v.lower = lo;
                    v.upper = hi;
                    found = true;
                }
            // The field must be among those being varied, by --vary or by default; being a
            // dimension the design could vary is not enough.
            if (!found)
                return cl.UsageError(err, "--bounds: " + plat::PrintableText(f) + " is not a variable of the design");
            const double now = FieldValue(stored, f);
            // Keeps the original gear inside the search range. It also refuses bounds in the wrong
            // order, since no value lies between 12 and 10.
            if (!(lo <= now && now <= hi))
                return cl.UsageError(err, "--bounds " + plat::PrintableText(b) + " must hold the present value " +
                                              Fmt(now) + " of " + f);
        }
    }

    // On a terminal a progress line kept up to date; SIGINT and SIGTERM stop
    // the design, and nothing is saved.
    plat::cli::StopOnSignals stop;
    // The request holds only a pointer to the flag, so the signal object must stay alive until
    // DesignGear has returned.
    request.stop = &stop.Flag();
    if (progressOnTerminal)
        request.progress = [&err](double done) {
            // The carriage return writes over the same line, and the trailing blanks cover what an
            // earlier text left. The cast drops the fraction, so 0.456 shows as 45 %.
            err << "\rdesign: " << static_cast<int>(done * 100) << " %   " << std::flush;
        };
    DesignResult result;
    try {
        result = DesignGear(stored, request);
    } catch (const DesignRefused& e) {
        // The progress text has no line end, so one is needed here to start the message on its own
        // line.
        if (progressOnTerminal)
            err << '\n';
        return cl.UsageError(err, e.what());
    }
    if (progressOnTerminal)
        err << '\n';
    // Tested before the save and the output, so an interrupted search leaves the store as it was
    // and prints no proposal.
    if (result.stopped) {
        err << "kestrow: the design was stopped by " << stop.SignalName() << "; nothing is proposed or saved\n";
        return plat::cli::ExitFailed;
    }

    // A design that did not improve is not stored even when --save-as was given; the report then
    // says that nothing was saved.
    if (saveOpt->count() > 0 && result.improved) {
        const std::string dataFile = cl.InDir("wal_data.dat");
        switch (SaveProposal(dataFile, result.proposal, saveAs, problem)) {
        // Renames the proposal in memory too, so that the JSON printed below shows it under the
        // name it was stored by. The original record in the result keeps its own name.
        case SaveOutcome::Saved: shed::SetNameText(result.proposal.Name, saveAs); break;
        case SaveOutcome::NameTaken:
            return cl.UsageError(err, "--save-as: an engine named " + plat::PrintableText(saveAs) + " is stored in " +
                                          dataFile + " already; nothing is saved");
        case SaveOutcome::Failed:
            return cl.Failure(err, "the proposal is not saved, " + dataFile + " is unchanged: " + problem);
        }
    }
    // The JSON text needs a line end added, while the report already ends with one.
    out << (cl.Common().json ? DesignJson(result, request) + "\n" : DesignReport(result, request));
    // Left out with --json, where a further line would break the promise of one JSON object.
    if (saveOpt->count() > 0 && !cl.Common().json)
        out << (result.improved ? "Saved as " + plat::PrintableText(saveAs) + ".\n" : "Nothing saved.\n");
    // Also reached when no better gear was found: that counts as a finished run, and scripts must
    // read "improved" to tell the two apart.
    return plat::cli::ExitDone;
}

} // namespace kestrow::design
