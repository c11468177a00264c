#include "GearResultFiles.h"

#include "Errors.h"
#include "FileLock.h"
#include "TextTools.h"

#include <cstdio>

namespace kestrow {

std::string ResultsFileText(const std::string& engineName, double armAngleDeg, const double* pistonPos,
                            const double* travel, int steps)
{
    // A text table: lines end with CR LF.
    std::string text;
    char line[400];
    std::snprintf(line, sizeof line, "%s: Lifting arm at %5.1f deg\r\n\r\n", plat::ControlsEscaped(engineName).c_str(),
                  armAngleDeg);
    text += line;
    for (int s = 0; s < steps; ++s) {
        std::snprintf(line, sizeof line, "i=%10i, %10.3f, %10.3f\r\n", 2 * s, pistonPos[s], travel[s]);
        text += line;
    }
    return text;
}

void WriteGearResultFiles(const GearResultFiles& out, const std::string& workDir, plat::FileReplacer& replacer,
                          plat::IUserInterface& ui)
{
    // The pair describes one sweep: both are written whole before either is
    // put in place, under the folder's lock, so that neither a failure nor
    // another Kestrow in the same folder leaves a results.txt of one angle
    // beside a valve.bin of another. A sweep that warned puts its note
    // beside them in the same group (it names the valve.bin it belongs to
    // by its checksum, so a note beside another valve.bin says nothing); one
    // that did not removes an earlier note after them. results.txt goes
    // first: the note of a group replacement under way is named after it.
    const auto valve = shed::EncodeValveTable(*out.travel);
    std::vector<plat::NewFile> files;
    files.push_back({plat::JoinPath(workDir, shed::GearResultsFileName),
                     std::vector<std::uint8_t>(out.resultsText.begin(), out.resultsText.end())});
    files.push_back(
        {plat::JoinPath(workDir, shed::ValveFileName), std::vector<std::uint8_t>(valve.begin(), valve.end())});
    const std::string notePath = plat::JoinPath(workDir, shed::ValveNoteName);
    if (!out.warnings.empty()) {
        const std::string note =
            shed::ValveNoteText(shed::ValveNote{out.engineName, out.armAngleDeg, out.warnings}, *out.travel);
        files.push_back({notePath, std::vector<std::uint8_t>(note.begin(), note.end())});
    }
    const char* const messages[] = {"Can't open Results file", "Cannot open Valve data file"};
    // A lock file that cannot be made (a folder that cannot be written) is
    // no reason to stop here: writing the files says what is wrong.
    std::string why;
    plat::FileLock lock;
    if (!lock.Acquire(plat::JoinPath(workDir, shed::GearResultsLockName), plat::FileLock::Mode::Exclusive, why) &&
        lock.WasBusy()) {
        const std::string text = std::string(messages[0]) + ": " + why;
        ui.MessageBox(text, "Message");
        throw plat::EAbort(text);
    }
    std::size_t failed = 0;
    if (!replacer.ReplaceTogether(files, why, &failed)) {
        // A note that cannot be written is told of as the valve file it goes with.
        const std::size_t which = failed < 2 ? failed : 1;
        const std::string text = std::string(messages[which]) + ": " + why;
        ui.MessageBox(text, "Message");
        throw plat::EAbort(text);
    }
    // A note left behind (this cannot fail but for a folder that cannot be
    // written, in which the pair could not have been) speaks of another file.
    if (out.warnings.empty())
        std::remove(notePath.c_str());
}

} // namespace kestrow
