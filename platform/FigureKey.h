// A figure of the machine-readable outputs of both programs (--json, CSV):
// its key, snake_case with the unit as its last word ("lead_front_in",
// "blastpipe_psig", "ihp"), the unit, and what it is. Each program keeps its
// figures in one list (KestrowKeys.h, PrenmoorKeys.h) that every printer and
// table takes its keys from, and the README lists them.
#pragma once

namespace plat {

struct FigureKey {
    const char* key;     // "lead_front_in"
    const char* unit;    // "in"; "text" for a text, "true/false", "count"
    const char* meaning; // "lead of the front end"
};

} // namespace plat
