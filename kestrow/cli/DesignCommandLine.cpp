/*
 * Runs one design from the command line: it reads the options, loads the stored engine, hands a
 * DesignRequest to DesignGear and prints the DesignResult as tables or as JSON.
 * RunDesignCommandLine drives the steps, and their order matters: options that need no engine are
 * read first, --gear comes before --full-gear, the default variables are chosen from the loaded
 * engine, and --bounds then overrides limits already set on them. The readers return a message,
 * empty on success, and the caller ends with a usage error on any message, so a half-filled
 * request is dropped. A proposal is stored only when it is improved and --save-as was given.
 */
#include "DesignCommandLine.h"

#include "CommandLine.h"
#include "EngineFields.h"
#include "EngineText.h"
#include "Interrupt.h"
#include "Json.h"
#include "JsonText.h"
#include "KestrowKeys.h"
#include "NumFmt.h"
#include "ProposalStore.h"
#include "Shed.h"
#include "TextTools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace kestrow::design {

namespace {

using plat::ShortFigure;

// The help is kept in two constants with the --vary lines built between them. The defaults, ranges
// and exit statuses quoted in these texts are plain words: a change to the 15 in
// RunDesignCommandLine or to the limits in the readers has to be repeated here by hand.
constexpr const char* UsageHead =
    "Usage:\n"
    "  kestrow --design --engine NAME [--vary F1,F2,...] [--range PCT] [--bounds F=LO:HI,...]\n"
    "          [--cutoffs LIST] [--gear fore|back|both] [--full-gear DEG|FORE,BACK]\n"
    "          [--save-as NEW_NAME] [--json] [--threads N] [--dir FOLDER]\n"
    "\n"
    "Proposes dimensions of a stored gear that make the two cylinder ends cut off\n"
    "alike over the working range of the reverser: from mid gear to full gear,\n"
    "where the original reaches the highest listed mean cut-off + 5 % (or stops\n"
    "assembling). It minimises the worst difference between the front and back\n"
    "cut-offs (% of stroke) at every whole degree whose mean cut-off lies between\n"
    "the lowest and the highest listed, and at those two. Over the same range a\n"
    "proposal must assemble and settle, keep the full-gear mean cut-off (1 % less\n"
    "at most), the leads at every degree (within 0.005 in), the die deflection\n"
    "(5 % more at most) and, at each listed cut-off, the port openings (95 % at\n"
    "least). It is judged, and called improved, by the fine scan: the difference at\n"
    "every 1 % of mean cut-off from the lowest to the highest listed, found with\n"
    "the cut-off finder. Varied dimensions are stored to 0.001 in or 0.01 deg (at\n"
    "most the four figures a dimension box shows); every other field is kept as\n"
    "stored. The original record is never changed.\n"
    "\n";

// --vary's lines come from the record's table (VaryUsage).
constexpr const char* UsageTail =
    "  --range PCT       each varies within +-PCT % of its value (default 15)\n"
    "  --bounds F=LO:HI  bounds of single variables, in their units\n"
    "  --cutoffs LIST    the mean cut-offs listed, % (default 15,25,40,55,70)\n"
    "  --gear G          fore, back or both (default both)\n"
    "  --full-gear A     full gear in degrees of lifting arm from mid gear, one\n"
    "                    for both gears or FORE,BACK (default: found as above)\n"
    "  --save-as NAME    store the proposal as a new engine NAME\n"
    "  --json            print one JSON object; its \"proposal\" is the proposed\n"
    "                    engine as kestrow --import reads it, named NAME or\n"
    "                    \"<engine> proposed\"\n"
    "  --threads N       worker threads (default 1); the proposal is the same\n"
    "  --engine NAME     the stored engine\n"
    "  --dir FOLDER      the working folder (default: the current folder)\n"
    "\n"
    "Exit status: 0 done (improved or not), 1 the engine or a file cannot be read\n"
    "or written, or the design was stopped, 2 wrong command line, an engine that\n"
    "cannot be judged as it is, or a --save-as name that is stored already.\n";

// The words of `text` as lines of at most `width` characters, the first
// after `first`, the others after `indent` blanks.
std::string Wrapped(const std::string& first, const std::string& text, std::size_t indent, std::size_t width)
{
    // `out` holds the finished lines and the start of the current one, `line` the words gathered
    // for the current one. A line is moved to `out` only when the next word no longer fits.
    std::string out = first, line;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        // The first term is the length of what already stands on the current line of `out`.
        // Without a line break in `out`, rfind gives npos and the unsigned arithmetic wraps round
        // to out.size(). With `first` of 20 characters and a width of 78, up to 58 characters of
        // words fit. The test for an empty `line` lets a word longer than the width stand alone
        // instead of breaking the line before it for ever more blanks.
        if (!line.empty() && (out.size() - out.rfind('\n') - 1) + line.size() + 1 + word.size() > width) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        // The separating blank is left out for the first word, because `first` or the indent
        // already ends in front of it.
        line += (line.empty() ? "" : " ") + word;
    }
    // The last line has not been moved to `out` by the loop, so it is added here.
    return out + line + "\n";
}

// The names of the fields, as a list ("Susp, Susploc").
std::string Names(const std::vector<shed::KestrowField>& fields)
{
    // Field names are what --vary and --bounds accept, so the list shows them and not the labels
    // of the report.
    std::string list;
    for (shed::KestrowField f : fields)
        list += (list.empty() ? "" : ", ") + std::string(FieldName(f));
    return list;
}

// The fields of `fields` that a slot-and-die gear has (or has not).
std::vector<shed::KestrowField> OnSlotGear(const std::vector<shed::KestrowField>& fields, bool has)
{
    // An otherwise zeroed record serves as a sample gear: FieldApplies is asked about it with only
    // the radius rod type set, so no stored engine is needed to print the help.
    shed::KestrowEngine slot{};
    slot.RadiusRodType = 1;
    std::vector<shed::KestrowField> kept;
    for (shed::KestrowField f : fields)
        if (FieldApplies(slot, f) == has)
            kept.push_back(f);
    // The order of `fields` is kept. Calling this once with true and once with false splits a list
    // into two parts that share no entry.
    return kept;
}

// --vary's lines: the fields a design may vary and those it varies unless told.
std::string VaryUsage()
{
    // The sample here is a suspension-link gear, whose defaults are then split by OnSlotGear into
    // those a slot-and-die gear has too and those it lacks.
    shed::KestrowEngine link{};
    link.RadiusRodType = -1;
    const std::vector<shed::KestrowField> all = DesignableFields(), defaults = DefaultDesignFields(link);
    // The opening text is 20 characters long, the same as the indent passed at the end, so the
    // wrapped lines start under the first word of the description.
    return Wrapped("  --vary F1,F2,...  ",
                   "the dimensions to vary, by record field name: " + Names(OnSlotGear(all, true)) +
                       ", and on a suspension-link gear " + Names(OnSlotGear(all, false)) +
                       " (default: " + Names(OnSlotGear(defaults, true)) + ", and " +
                       Names(OnSlotGear(defaults, false)) + " on a suspension-link gear)",
                   20, 78);
}

// VaryUsage returns a std::string, which is what makes this chain of + legal between two character
// pointers.
std::string Usage() { return UsageHead + VaryUsage() + UsageTail; }

// Cuts a list at each separator and keeps empty items, so that the readers get to see them.
// "15,25" gives two parts, "15,,25" three with an empty one in the middle, and an empty text gives
// none.
std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    // getline does not deliver an empty item after a final separator. It is added here, so
    // "15,25," gives "15", "25" and "" and the stray comma is not silently dropped.
    if (!text.empty() && text.back() == sep)
        parts.emplace_back();
    return parts;
}

// Fills with blanks on the right for left-aligned columns. A text that is already longer is
// returned whole, so it pushes the rest of its row along instead of losing characters.
std::string Pad(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// The sign is written for increases too, so a change of 0.125 with 4 decimals reads +0.1250.
// snprintf cuts the text at 63 characters at most.
std::string Signed(double v, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%+.*f", decimals, v);
    return text;
}

std::string Deg(double v) { return plat::FormatFixed(v, 2) + " deg"; }

// The figures of one point go in as unrounded numbers; rounding is left to the text report. The
// listed cut-off is not among them, since DesignJson puts it beside the "before" and "after"
// objects.
plat::cli::Json PointJson(const CutoffPoint& p)
{
    plat::cli::Json j;
    j[keys::Angle.key] = p.angleDeg;
    j[keys::CutoffFront.key] = p.front;
    j[keys::CutoffBack.key] = p.back;
    j[keys::Difference.key] = p.Difference();
    j[keys::LeadFront.key] = p.leadFront;
    j[keys::LeadBack.key] = p.leadBack;
    j[keys::PortOpeningFront.key] = p.openingFront;
    j[keys::PortOpeningBack.key] = p.openingBack;
    return j;
}

// Sums up one gear over its whole working range. Two different worst differences are given:
// `worst` is taken at whole degrees, `fineWorst` from the fine scan that decides whether a
// proposal counts as improved.
plat::cli::Json GearJson(const GearSide& g)
{
    plat::cli::Json j;
    j[keys::FullGearCutoffFront.key] = g.FullGear().front;
    j[keys::FullGearCutoffBack.key] = g.FullGear().back;
    j[keys::FullGearCutoffMean.key] = g.FullGear().Mean();
    j[keys::LeadMin.key] = g.LeadMin();
    j[keys::LeadMax.key] = g.LeadMax();
    j[keys::DieDeflectionMax.key] = g.MaxDieDeflection();
    j[keys::WorstWholeDegrees.key] = g.worst;
    j[keys::WorstFineScan.key] = g.fineWorst;
    return j;
}

// Says how the end of the range came about. A full gear that was given wins over the assembly
// limit, and one found from the cut-offs gets no remark. An angle of 27.5 that was given ends the
// text with "27.50 deg (set)".
std::string RangeText(const WorkingRange& w)
{
    return std::string(GearWord(w.reverse)) + " gear 0 .. " + Deg(w.fullGearDeg) +
           (w.given           ? " (set)"
            : w.assemblyLimit ? " (where it stops assembling)"
                              : "");
}

// "Pacific 20x28 proposed", the engine's name cut to leave room.
std::string ProposedName(const shed::KestrowEngine& original)
{
    // The suffix takes 9 characters and must survive whole, so the engine's own name is the part
    // that is shortened. A name 4 characters below MaxNameChars loses its last 5; one that leaves
    // at least 9 free is kept as it is.
    const std::string suffix = " proposed";
    std::string name = shed::NameText(original.Name);
    if (name.size() + suffix.size() > shed::MaxNameChars)
        name.resize(shed::MaxNameChars - suffix.size());
    return name + suffix;
}

} // namespace

std::string DesignReport(const DesignResult& r, const DesignRequest& request)
{
    // request.cutoffs must hold at least one value, because the smallest and largest are
    // dereferenced below. They are searched for, as the list may be in any order.
    std::ostringstream o;
    o << "Design of " << plat::PrintableText(shed::NameText(r.original.Name)) << ": front and back cut-offs evened in "
      << GearsName(request.gears) << (request.gears == DesignGears::Both ? " gears" : " gear") << " between "
      << ShortFigure(*std::min_element(request.cutoffs.begin(), request.cutoffs.end())) << " and "
      << ShortFigure(*std::max_element(request.cutoffs.begin(), request.cutoffs.end())) << " % mean cut-off\n";
    o << "Working range:";
    for (std::size_t i = 0; i < r.ranges.size(); ++i)
        o << (i > 0 ? ";" : "") << ' ' << RangeText(r.ranges[i]);
    o << "\n\n";

    o << Pad("Dimension", 34) << Pad("Field", 9) << "Unit        Old         New      Change\n";
    for (const DesignVariable& v : r.vary) {
        // Both values are looked up in the two records by field, so the table shows what the
        // records hold and not the limits kept in the variable.
        const double before = FieldValue(r.original, v.field), after = FieldValue(r.proposal, v.field);
        char line[200];
        // The column widths repeat those of the heading above. They are minimum widths, so a
        // longer label shifts its row. The temporary strings behind the c_str() calls live until
        // snprintf has returned.
        std::snprintf(line, sizeof line, "%-34s%-9s%-5s %10s  %10s  %10s\n", FieldLabel(v.field).c_str(),
                      FieldName(v.field), FieldUnit(v.field), plat::FormatFixed(before, 4).c_str(),
                      plat::FormatFixed(after, 4).c_str(), Signed(after - before, 4).c_str());
        o << line;
    }

    o << "\nListed      Before:  Angle   Front    Back    Diff  |  After:  Angle   Front    Back    Diff\n";
    // Before and after are paired by index: r.after.gears must have at least as many entries as
    // r.before.gears, in the same order. The inner loop stops at the shorter list of points.
    for (std::size_t k = 0; k < r.before.gears.size(); ++k) {
        const GearSide &gb = r.before.gears[k], &ga = r.after.gears[k];
        for (std::size_t i = 0; i < gb.points.size() && i < ga.points.size(); ++i) {
            const CutoffPoint &b = gb.points[i], &a = ga.points[i];
            char line[200];
            // The gear word and the listed cut-off are printed once, from the original's point,
            // and stand for both halves of the row. The angles differ, since each gear reaches the
            // same cut-off at its own angle.
            std::snprintf(line, sizeof line,
                          "%-4s %5.1f %%   %12.2f  %6.2f  %6.2f  %6.2f  |  %11.2f  %6.2f  %6.2f  %6.2f\n",
                          GearWord(b.reverse), b.cutoffPct, b.angleDeg, b.front, b.back, b.Difference(), a.angleDeg,
                          a.front, a.back, a.Difference());
            o << line;
        }
    }

    o << "\nWorst |front - back|, % of stroke           Before   After\n";
    char line[200];
    std::snprintf(line, sizeof line, "  fine scan, every 1 %% of mean cut-off     %7.2f  %6.2f\n", r.before.fineWorst,
                  r.after.fineWorst);
    o << line;
    std::snprintf(line, sizeof line, "  every whole degree of the listed range   %7.2f  %6.2f\n", r.before.worst,
                  r.after.worst);
    o << line;

    o << "\nGear figures                                 Before            After\n";
    for (std::size_t k = 0; k < r.before.gears.size(); ++k) {
        const GearSide &b = r.before.gears[k], &a = r.after.gears[k];
        const std::string g = GearWord(b.reverse);
        // Each row has two blanks, a caption of 43 and a first figure of 18 characters, so the
        // second figure starts after 63. Pad does not cut, so a longer caption only moves its own
        // row.
        const auto row = [&o](const std::string& what, const std::string& before, const std::string& after) {
            o << "  " << Pad(what, 43) << Pad(before, 18) << after << '\n';
        };
        // The angle in the caption is the original's full gear. The proposal's figures stand under
        // the same caption, without an angle of their own.
        row(g + " full gear " + Deg(b.FullGear().angleDeg) + ": cut-off F/B %",
            plat::FormatFixed(b.FullGear().front, 2) + " / " + plat::FormatFixed(b.FullGear().back, 2),
            plat::FormatFixed(a.FullGear().front, 2) + " / " + plat::FormatFixed(a.FullGear().back, 2));
        row(g + " leads over the range, in",
            plat::FormatFixed(b.LeadMin(), 4) + " .. " + plat::FormatFixed(b.LeadMax(), 4),
            plat::FormatFixed(a.LeadMin(), 4) + " .. " + plat::FormatFixed(a.LeadMax(), 4));
        for (std::size_t i = 0; i < b.points.size() && i < a.points.size(); ++i)
            row(g + " port openings F/B at " + ShortFigure(b.points[i].cutoffPct) + " %, in",
                plat::FormatFixed(b.points[i].openingFront, 4) + " / " + plat::FormatFixed(b.points[i].openingBack, 4),
                plat::FormatFixed(a.points[i].openingFront, 4) + " / " + plat::FormatFixed(a.points[i].openingBack, 4));
        row(g + " die deflection, largest, in", plat::FormatFixed(b.MaxDieDeflection(), 4),
            plat::FormatFixed(a.MaxDieDeflection(), 4));
    }

    o << "\nLimits (share of the allowance taken):\n";
    for (const LimitCheck& c : r.limits) {
        // Assembly is a yes or no matter with no share to print. For the other limits `used` is a
        // fraction, so 0.97 is shown as "97 %". "binds" is said only of a limit that is held; a
        // broken one is reported as BROKEN whatever Binds() returns.
        o << "  " << LimitCode(c.limit) << ' ' << Pad(std::string(GearWord(c.reverse)) + ' ' + LimitName(c.limit), 24);
        if (c.limit == Limit::Assembly)
            o << (c.held ? "holds" : "BROKEN");
        else
            o << Pad(plat::FormatFixed(c.used * 100, 0) + " %", 6)
              << (c.held ? (c.Binds() ? "binds" : "holds") : "BROKEN");
        o << "  " << c.text << '\n';
    }
    o << '\n'
      << (r.improved ? "Improved." : "Not improved: " + r.note + "; the original stands.") << " Time "
      << plat::FormatFixed(r.seconds, 1) << " s, " << r.evaluations << " gears tried.\n";
    return o.str();
}

std::string DesignJson(const DesignResult& r, const DesignRequest& request, const std::string& proposalName)
{
    using plat::cli::Json;
    // Carries the same result as DesignReport but with unrounded numbers. It expects the same
    // pairing of the before and after gears by index.
    Json doc;
    doc["engine"] = shed::NameText(r.original.Name);
    doc["gear"] = GearsName(request.gears);
    doc[keys::Cutoffs.key] = request.cutoffs;
    doc["improved"] = r.improved;
    doc["note"] = r.note;
    Json ranges = Json::array();
    // The two flags are given separately, so a reader of the JSON sees both even where RangeText
    // names only the first that applies.
    for (const WorkingRange& w : r.ranges)
        ranges.push_back({{"gear", GearWord(w.reverse)},
                          {keys::FullGear.key, w.fullGearDeg},
                          {"set", w.given},
                          {"assembly_limit", w.assemblyLimit}});
    doc["working_range"] = ranges;
    Json vars = Json::array();
    for (const DesignVariable& v : r.vary) {
        Json j;
        j["field"] = FieldName(v.field);
        j["label"] = FieldLabel(v.field);
        j["unit"] = FieldUnit(v.field);
        j["lower"] = v.lower;
        j["upper"] = v.upper;
        j["old"] = FieldValue(r.original, v.field);
        j["new"] = FieldValue(r.proposal, v.field);
        // The change is new minus old, so a dimension that goes from 1.5 to 1.625 gives 0.125 and
        // a shortened one a negative number.
        j["change"] = FieldValue(r.proposal, v.field) - FieldValue(r.original, v.field);
        vars.push_back(j);
    }
    doc["variables"] = vars;
    // The points of both gears go into one flat list, each with its gear's name, while `gears`
    // gets one entry for each gear with the figures over its whole range.
    Json points = Json::array(), gears = Json::array();
    for (std::size_t k = 0; k < r.before.gears.size(); ++k) {
        const GearSide &gb = r.before.gears[k], &ga = r.after.gears[k];
        for (std::size_t i = 0; i < gb.points.size() && i < ga.points.size(); ++i)
            points.push_back({{"gear", GearWord(gb.reverse)},
                              {keys::Cutoff.key, gb.points[i].cutoffPct},
                              {"before", PointJson(gb.points[i])},
                              {"after", PointJson(ga.points[i])}});
        gears.push_back({{"gear", GearWord(gb.reverse)},
                         {keys::FullGear.key, gb.FullGear().angleDeg},
                         {"before", GearJson(gb)},
                         {"after", GearJson(ga)}});
    }
    doc["cutoffs"] = points;
    doc["gears"] = gears;
    doc[keys::WorstFineScanBefore.key] = r.before.fineWorst;
    doc[keys::WorstFineScanAfter.key] = r.after.fineWorst;
    doc[keys::WorstWholeDegreesBefore.key] = r.before.worst;
    doc[keys::WorstWholeDegreesAfter.key] = r.after.worst;
    Json limits = Json::array();
    for (const LimitCheck& c : r.limits)
        limits.push_back({{"limit", LimitCode(c.limit)},
                          {"name", LimitName(c.limit)},
                          {"gear", GearWord(c.reverse)},
                          {"held", c.held},
                          {"binds", c.Binds()},
                          {keys::AllowanceUsed.key, c.used},
                          {"text", c.text}});
    doc["limits"] = limits;
    doc[keys::Time.key] = r.seconds;
    doc[keys::Evaluations.key] = r.evaluations;
    // The name is set on a copy, because the result is const and its proposal still carries
    // whatever name the design left in it.
    shed::KestrowEngine named = r.proposal;
    shed::SetNameText(named.Name, proposalName.empty() ? ProposedName(r.original) : proposalName);
    std::string text, problem;
    shed::EnginesToText(std::vector<shed::KestrowEngine>{named}, text, problem);
    // The engine's text is parsed again so that it is nested in the document as an object or
    // array. Added as a string it would be quoted and could not be lifted out and imported
    // directly.
    doc["proposal"] = Json::parse(text);
    return plat::cli::WriteJson(doc);
}

namespace {

// The options of --design as given.
struct DesignOptions {
    // The values stay as text here, so that the readers can name the option and quote what was
    // typed in their messages.
    std::string engine, vary, range, bounds, cutoffs, gear, fullGear, saveAs, threads;
    // The pointers tell an option that was left out from one given with an empty value. They are
    // null until ReadDesignOptions has registered the options, so Saving() must not be called
    // before that.
    CLI::Option *varyOpt = nullptr, *rangeOpt = nullptr, *boundsOpt = nullptr, *cutoffsOpt = nullptr,
                *gearOpt = nullptr, *fullGearOpt = nullptr, *saveOpt = nullptr, *threadsOpt = nullptr;
    bool Saving() const { return saveOpt->count() > 0; }
};

// The value lies outside the exit statuses 0 to 2, so it cannot be mistaken for a status that ends
// the program.
constexpr int GoOn = -1; // the options are read and the design goes on

// Parses the command line and checks the names; GoOn, or the status to end
// with (--help, a wrong command line).
int ReadDesignOptions(plat::cli::CommandLine& cl, int argc, char** argv, DesignOptions& o, std::ostream& out,
                      std::ostream& err)
{
    // The flag is registered so that the parser accepts the word that selects this command. Its
    // value is not looked at afterwards.
    bool design = false;
    cl.App().add_flag("--design", design);
    // The strings of `o` are filled when the line is parsed, so `o` has to outlive the Parse call
    // below.
    CLI::Option* engineOpt = cl.AddValue("--engine", o.engine, "NAME");
    o.varyOpt = cl.AddValue("--vary", o.vary, "F1,F2,...");
    o.rangeOpt = cl.AddValue("--range", o.range, "PCT");
    o.boundsOpt = cl.AddValue("--bounds", o.bounds, "F=LO:HI,...");
    o.cutoffsOpt = cl.AddValue("--cutoffs", o.cutoffs, "LIST");
    o.gearOpt = cl.AddValue("--gear", o.gear, "fore|back|both");
    o.fullGearOpt = cl.AddValue("--full-gear", o.fullGear, "DEG|FORE,BACK");
    o.saveOpt = cl.AddValue("--save-as", o.saveAs, "NEW_NAME");
    o.threadsOpt = cl.AddValue("--threads", o.threads, "N");
    if (!cl.Parse(argc, argv, err))
        return plat::cli::ExitUsage;
    // Help is answered before the check for --engine, so that --design --help works without naming
    // an engine.
    if (cl.Common().help)
        return cl.Help(out);
    if (engineOpt->count() == 0)
        return cl.UsageError(err, "--design needs --engine NAME");
    if (const std::string p = shed::EngineNameProblem("--engine", o.engine); !p.empty())
        return cl.UsageError(err, p);
    if (o.Saving()) {
        // An empty name gets its own message before the general check of names. `o.saveAs` alone
        // could not show this case, as it is empty as well when the option is absent.
        if (o.saveAs.empty())
            return cl.UsageError(err, "--save-as needs a name");
        if (const std::string p = shed::EngineNameProblem("--save-as", o.saveAs); !p.empty())
            return cl.UsageError(err, p);
    }
    return GoOn;
}

// --cutoffs LIST into the request; a message naming the option, or nothing.
std::string ReadCutoffs(const std::string& list, DesignRequest& request)
{
    // The request starts with default cut-offs. They are dropped first, so a given list replaces
    // them instead of adding to them.
    request.cutoffs.clear();
    for (const std::string& c : Split(list, ',')) {
        double v = 0;
        if (std::string problem; !plat::FiniteNumber("--cutoffs", c, v, problem))
            return problem;
        // Both ends are refused: 0 and 100 fail, 0.5 and 99.5 pass. Values read before a bad one
        // are already in the request by then, so the caller has to give up the request on any
        // message.
        if (!(v > 0 && v < 100))
            return plat::OutOfRange("--cutoffs", c, "0 .. 100, both excluded", "a mean cut-off in % of stroke");
        // Order and duplicates are kept as typed.
        request.cutoffs.push_back(v);
    }
    return {};
}

// --full-gear DEG|FORE,BACK into the request (after --gear).
std::string ReadFullGear(const std::string& text, DesignRequest& request)
{
    const std::vector<std::string> parts = Split(text, ',');
    // The number of angles allowed follows from the gears judged, which is why --gear must be in
    // the request already. With both gears "30" and "30,28" are accepted; with one gear a second
    // angle is refused.
    const std::size_t gears = JudgedGears(request.gears).size();
    if (parts.size() != 1 && parts.size() != gears)
        return "--full-gear takes one angle" + std::string(gears == 2 ? " for both gears, or FORE,BACK" : "");
    for (const std::string& part : parts) {
        double a = 0;
        if (std::string problem; !plat::FiniteNumber("--full-gear", part, a, problem))
            return problem;
        // The sign is dropped, so -28 for back gear means the same as 28. The message below still
        // quotes the text as typed.
        a = std::fabs(a);
        if (!(a > 0 && a <= 90))
            return plat::OutOfRange("--full-gear", part, "0 .. 90, 0 excluded", "degrees of lifting arm from mid gear");
        // Angles are appended, so the list must be empty beforehand. A single angle meant for both
        // gears stays a single entry.
        request.fullGearDeg.push_back(a);
    }
    return {};
}

// The numbers and lists of the options that need no engine: the request
// (cut-offs, gear, full gear, threads), the range in % and the fields of
// --vary. A message naming the option, or nothing.
std::string ReadRequest(const DesignOptions& o, DesignRequest& request, double& rangePct,
                        std::vector<shed::KestrowField>& fields)
{
    // An option that was not given leaves the caller's default in the request or in `rangePct`
    // untouched.
    std::string problem;
    if (o.rangeOpt->count() > 0) {
        if (!plat::FiniteNumber("--range", o.range, rangePct, problem))
            return problem;
        // 0 and 50 are both allowed. The comparison is written as a negated condition, so a value
        // that is not a number would fail it too.
        if (!(rangePct >= 0 && rangePct <= 50))
            return plat::OutOfRange("--range", o.range, "0 .. 50", "percent of each value");
    }
    if (o.cutoffsOpt->count() > 0)
        if (problem = ReadCutoffs(o.cutoffs, request); !problem.empty())
            return problem;
    if (o.gearOpt->count() > 0 && !GearsFromName(o.gear, request.gears))
        return "--gear " + plat::PrintableText(o.gear) + " is not fore, back or both";
    // ReadFullGear counts the judged gears, so this step must stay after the one for --gear.
    if (o.fullGearOpt->count() > 0)
        if (problem = ReadFullGear(o.fullGear, request); !problem.empty())
            return problem;
    if (o.threadsOpt->count() > 0 && !plat::cli::ThreadsOption(o.threads, request.threads, problem))
        return problem;
    if (o.varyOpt->count() > 0) {
        // Split returns no parts for an empty text, so without this test an empty --vary would
        // pass as a design with nothing to vary.
        if (o.vary.empty())
            return "--vary needs at least one dimension";
        for (const std::string& f : Split(o.vary, ',')) {
            shed::KestrowField field{};
            if (!FindDesignable(f, field))
                return "--vary: '" + plat::PrintableText(f) + "' is not a dimension the design may vary";
            fields.push_back(field);
        }
    }
    return {};
}

// --bounds F=LO:HI,... onto the request's variables, each holding the
// stored value. A message naming the option, or nothing.
std::string ReadBounds(const std::string& bounds, const shed::KestrowEngine& stored, DesignRequest& request)
{
    for (const std::string& b : Split(bounds, ',')) {
        // For "Susp=1.5:2.5" eq is 4 and colon is 8, so the lower bound is the 3 characters from
        // position 5 and the upper bound begins at 9. Refusing a colon before the equals sign
        // keeps the length colon - eq - 1 from wrapping round.
        const auto eq = b.find('='), colon = b.find(':');
        if (eq == std::string::npos || colon == std::string::npos || colon < eq)
            return "--bounds " + plat::PrintableText(b) + " is not F=LO:HI";
        const std::string f = b.substr(0, eq);
        double lo = 0, hi = 0;
        std::string problem;
        if (!plat::FiniteNumber("--bounds", b.substr(eq + 1, colon - eq - 1), lo, problem) ||
            !plat::FiniteNumber("--bounds", b.substr(colon + 1), hi, problem))
            return problem;
        // The loop runs through all variables, so a field named twice in --vary gets the bounds on
        // both entries. Names must match exactly, and a later bound for the same name replaces an
        // earlier one.
        const DesignVariable* found = nullptr;
        for (DesignVariable& v : request.vary)
            if (FieldName(v.field) == f) {
                v.lower = lo;
                v.upper = hi;
                found = &v;
            }
        if (found == nullptr)
            return "--bounds: " + plat::PrintableText(f) + " is not a variable of the design";
        const double now = FieldValue(stored, found->field);
        // The stored value may lie on a bound but not beyond it: with 2 stored, 1.5:2 passes and
        // 2.1:2.5 does not. Bounds given in reverse order are refused here as well, since no value
        // can satisfy both.
        if (!(lo <= now && now <= hi))
            return "--bounds " + plat::PrintableText(b) + " must hold the present value " + ShortFigure(now) + " of " +
                   f;
    }
    return {};
}

// The design itself, stopped by SIGINT or SIGTERM; on a terminal a progress
// line kept up to date. False with the status to end with.
bool Design(const plat::cli::CommandLine& cl, const shed::KestrowEngine& stored, DesignRequest& request,
            const plat::cli::StopOnSignals& stop, bool progressOnTerminal, std::ostream& err, DesignResult& result,
            int& status)
{
    // The request only borrows the address of the flag, so `stop` must outlive every use of the
    // request.
    request.stop = &stop.Flag();
    if (progressOnTerminal)
        request.progress = [&err](double done) {
            // The carriage return rewrites the same line and the blanks wipe the remains of a
            // longer text. Without a line end the stream has to be flushed for the figure to
            // appear. The percentage is cut, not rounded: 0.999 shows 99.
            err << "\rdesign: " << static_cast<int>(done * 100) << " %   " << std::flush;
        };
    try {
        result = DesignGear(stored, request);
    } catch (const DesignRefused& e) {
        // Ends the progress line, so that the message starts on a line of its own. The same is
        // done below after a normal return.
        if (progressOnTerminal)
            err << '\n';
        status = cl.UsageError(err, e.what());
        return false;
    }
    if (progressOnTerminal)
        err << '\n';
    if (result.stopped) {
        err << "kestrow: the design was stopped by " << stop.SignalName() << "; nothing is proposed or saved\n";
        // A design ended by a signal takes its exit status from that signal; one that reports
        // itself stopped without a signal counts as failed.
        status = stop.Stopped() ? stop.ExitStatus() : plat::cli::ExitFailed;
        return false;
    }
    return true;
}

// --save-as: an improved proposal stored as a new engine; the report or the
// JSON printed.
int SaveAndPrint(const plat::cli::CommandLine& cl, const DesignOptions& o, const DesignResult& result,
                 const DesignRequest& request, std::ostream& out, std::ostream& err)
{
    bool saved = false;
    if (o.Saving() && result.improved) {
        const std::string dataFile = cl.InDir("wal_data.dat");
        std::string problem;
        // The name was looked up before the design began, but it can have been taken while the
        // design ran, so NameTaken is still possible here. Both refusals return before anything is
        // written to `out`.
        switch (SaveProposal(dataFile, result.proposal, o.saveAs, problem)) {
        case SaveOutcome::Saved:
            saved = true;
            break;
        case SaveOutcome::NameTaken:
            return cl.UsageError(err, "--save-as: an engine named " + plat::PrintableText(o.saveAs) + " is stored in " +
                                          dataFile + " already; nothing is saved");
        case SaveOutcome::Failed:
            return cl.Failure(err, "the proposal is not saved, " + dataFile + " is unchanged: " + problem);
        }
    }
    if (cl.Common().json) {
        // With --save-as the proposal in the JSON bears that name even if it was not improved and
        // so not stored; "improved" tells the two cases apart.
        out << DesignJson(result, request, o.Saving() ? o.saveAs : std::string()) << '\n';
        return plat::cli::ExitDone;
    }
    out << DesignReport(result, request);
    // `saved` implies an improved result. A design without improvement and without --save-as gets
    // no closing line, as the report has already said that the original stands.
    if (saved)
        out << "Saved as " << plat::PrintableText(o.saveAs) << ".\n";
    else if (o.Saving())
        out << "Nothing saved.\n";
    else if (result.improved)
        out << "Not saved: run again with --save-as NEW_NAME, or keep the \"proposal\" of --json in a file and "
               "add it with kestrow --import FILE (it is named \""
            << plat::PrintableText(ProposedName(result.original)) << "\").\n";
    return plat::cli::ExitDone;
}

} // namespace

// Cheap checks come before costly ones, so a wrong option is reported before the records are read
// and a refused request before the design is started.
int RunDesignCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err, bool progressOnTerminal)
{
    // SIGINT and SIGTERM stop the design from the start; nothing is saved.
    plat::cli::StopOnSignals stop;
    plat::cli::CommandLine cl("kestrow", Usage());
    cl.ShortUsageErrors("see kestrow --design --help");
    DesignOptions o;
    if (const int status = ReadDesignOptions(cl, argc, argv, o, out, err); status != GoOn)
        return status;
    DesignRequest request;
    double rangePct = 15;
    std::vector<shed::KestrowField> fields;
    if (const std::string p = ReadRequest(o, request, rangePct, fields); !p.empty())
        return cl.UsageError(err, p);

    shed::KestrowEngine stored;
    if (std::string problem; !shed::LoadStoredEngine(cl.Common().dir, o.engine, stored, problem))
        return cl.Failure(err, problem);
    // The name is checked before the design starts, so that a long run is not spent on a proposal
    // that could not be stored. SaveProposal reports a name taken in the meantime.
    if (o.Saving())
        for (const std::string& n : shed::StoredEngineNames<shed::KestrowEngine>(cl.Common().dir))
            if (n == o.saveAs)
                return cl.UsageError(err, "--save-as: an engine named " + plat::PrintableText(o.saveAs) +
                                              " is stored already; nothing is designed or saved");
    // The defaults depend on the type of the stored gear, so they can be chosen only now that it
    // is loaded.
    if (o.varyOpt->count() == 0)
        fields = DefaultDesignFields(stored);
    // Each variable first gets limits from the percentage. ReadBounds then replaces them for the
    // named ones, so it has to run afterwards.
    request.vary = VariablesWithin(stored, fields, rangePct);
    if (o.boundsOpt->count() > 0)
        if (const std::string p = ReadBounds(o.bounds, stored, request); !p.empty())
            return cl.UsageError(err, p);
    // The request is checked once its variables and bounds are final. Design still handles
    // DesignRefused for itself, because DesignGear may refuse as well.
    try {
        CheckRequest(stored, request);
    } catch (const DesignRefused& e) {
        return cl.UsageError(err, e.what());
    }
    DesignResult result;
    if (int status = 0; !Design(cl, stored, request, stop, progressOnTerminal, err, result, status))
        return status;
    return SaveAndPrint(cl, o, result, request, out, err);
}

} // namespace kestrow::design
