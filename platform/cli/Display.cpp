/*
 * Judges by environment variables alone, without trying to connect to a display.
 */
#include "Display.h"

#include "CommandLine.h"

#include <cstdlib>

namespace plat::cli {

bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset, and one non-empty value is enough.
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

int NoDisplay(const std::string& program, std::ostream& err)
{
    err << program << ": no display for the windows; for a run without them see " << program << " --help\n";
    return ExitUsage;
}

} // namespace plat::cli
