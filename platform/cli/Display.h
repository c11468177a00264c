// Whether a desktop program has a display to open its windows on, and what
// it says when it has none (both programs start their windows when given
// no options).
#pragma once

#include <ostream>
#include <string>

namespace plat::cli {

// Both programs are the desktop program when started without options, and
// their command lines with any option at all (one they do not know is a
// wrong command line there).
inline bool StartsDesktop(int argc) { return argc <= 1; }

// True when the windows have a display to open on: an X or Wayland display,
// or a Qt platform named in QT_QPA_PLATFORM (such as offscreen). Without one
// Qt would abort the program.
bool HasDisplay();

// What a desktop program started without a display says, on `err`:
// "<program>: no display for the windows; for a run without them see
// <program> --help". Returns the exit status of a wrong command line (2).
int NoDisplay(const std::string& program, std::ostream& err);

} // namespace plat::cli
