/*
 * Brings a valve table from valve.bin or from memory into the form the run computes with. Reading
 * and checking stop the run with a message box followed by plat::EAbort, while a note about an
 * unreliable sweep only warns. ValveTravel then converts the table to metres and fractions of the
 * stroke and shares the events out between the two ends.
 */
#include "ValveTravel.h"

#include "FloatMath.h"
#include "JsonText.h"
#include "NumFmt.h"
#include "TextTools.h"
#include "Units.h"

#include <cerrno>
#include <cstring>
#include <optional>

namespace prenmoor {

shed::ValveTable ReadValveTravelFile(const std::string& path, plat::IUserInterface& ui)
{
    shed::ValveTable table{};
    std::size_t got = 0;
    int error = 0;
    switch (shed::ReadValveFile(path, table, got, &error)) {
    case shed::ValveFileStatus::CannotOpen: {
        std::string text = "Can't open valve data file: " + path + ": " + plat::ErrorText(error);
        // Only a file that does not exist gets the remedy; for other errors, such as denied
        // access, the system's text stands alone.
        if (error == ENOENT) // what writes it
            text += std::string(". ") + MissingValveFileRemedy;
        ui.MessageBox(text, "Warning !", plat::Buttons::Ok);
        throw plat::EAbort(text);
    }
    case shed::ValveFileStatus::Short: {
        // Figures from a part of the table would be figures from zeros.
        const std::string text = "The valve data file '" + path + "' is incomplete (" + std::to_string(got) + " of " +
                                 std::to_string(shed::ValveFileSize) +
                                 " bytes). Press \"Go\" in Kestrow to write it again.";
        ui.MessageBox(text, "Warning !", plat::Buttons::Ok);
        throw plat::EAbort(text);
    }
    case shed::ValveFileStatus::Ok:
        break;
    }
    // Only a complete read gets here, as both other outcomes throw.
    return table;
}

// Shows the warning and lets the run go on. The text is returned so that it can be kept with the
// results; an empty string means there was no note to warn of.
std::string WarnOfValveNote(const std::string& notePath, const shed::ValveTable& table, plat::IUserInterface& ui)
{
    const std::optional<shed::ValveNote> note = shed::ReadValveNote(notePath, table);
    if (!note)
        return {};
    std::string text = std::string(shed::ValveFileName) +
                       " comes from a Kestrow sweep that was not reliable (engine \"" +
                       plat::PrintableText(note->engine) + "\", lifting-arm angle " +
                       plat::FormatGeneral(note->armAngleDeg, 4) + " deg)";
    // A colon introduces the first warning and a blank separates the later ones.
    for (std::size_t i = 0; i < note->warnings.size(); ++i)
        text += (i == 0 ? ": " : " ") + plat::PrintableText(note->warnings[i]);
    text +=
        " The figures of this run rest on that valve travel. Run Kestrow (\"Reset valvegear\") at an angle "
        "where the gear works and press \"Go\" for figures to rely on.";
    ui.MessageBox(text, "Warning !", plat::Buttons::Ok);
    return text;
}

// Returns silently when the table is fit for the stroke; otherwise it shows the problem and
// throws, so code after the call can rely on the table.
void CheckValveTable(const shed::ValveTable& table, double strokeInches, const std::string& source,
                     plat::IUserInterface& ui)
{
    const std::string problem = shed::ValveTableProblem(table, strokeInches);
    if (problem.empty())
        return;
    std::string text = source + ": " + problem + ".";
    // The advice to write the file again fits only when the source is exactly the valve file's
    // name; a table from elsewhere gets the problem alone.
    if (source == shed::ValveFileName)
        text += " Press \"Go\" in Kestrow to write it again.";
    ui.MessageBox(text, "Warning !", plat::Buttons::Ok);
    throw plat::EAbort(text);
}

TValveTravel ValveTravel(const shed::ValveTable& table, TAdmission admission)
{
    TValveTravel v;
    for (int i = 0; i < shed::valve_slot::TravelValues; ++i)
        v.Front[i] = fp::Chk(table[i] * units::InchToMetre);
    // Made from the converted front travel, so it must follow the loop above and is in metres too.
    v.Back = MakeBackTravel(v.Front);
    // The table holds the events in % of stroke: 25 becomes 0.25.
    for (int i = 0; i < shed::valve_slot::EventCount; ++i)
        v.Events[i] = table[shed::valve_slot::FirstEvent + i] * 0.01;
    // For an outside-admission gear the first dead centre is the back end's,
    // so the two sets of events change places.
    const double* first = admission == TAdmission::Inside ? &v.Events[0] : &v.Events[4];
    const double* second = admission == TAdmission::Inside ? &v.Events[4] : &v.Events[0];
    // Each end takes four events in the order compression, admission, cut-off, exhaust. For an
    // outside-admission gear the front end's cut-off is therefore Events[6] and the back end's
    // Events[2]. Events itself keeps the order of the table; only Marks is sorted by end.
    for (int end = FrontEnd; end <= BackEnd; ++end) {
        const double* e = end == FrontEnd ? first : second;
        v.Marks[end].Compression = e[0];
        v.Marks[end].Admission = e[1];
        v.Marks[end].CutOff = e[2];
        v.Marks[end].Exhaust = e[3];
    }
    return v;
}

} // namespace prenmoor
