// The live reverser of the results form, as data: the range of lifting-arm
// angles over which the gear assembles and its valve settles (found to a
// tenth of a degree), the angle steps of the angle box's keys, and the quiet
// trial of an angle before the form re-solves its gear there: a trial shows
// no box, and says in plain words why an angle cannot be shown.
//
// The slider and the keys move the angle in whole tenths of a degree; the
// angle box shows the angle as the forms write numbers, and the gear is
// solved at the angle that text reads as, exactly as "Go" would solve it.
#pragma once

#include "EngineRecords.h"
#include "RecordingUi.h"
#include "ValveGear.h"

#include <string>

namespace kestrow::live {

// The slider's resolution, and the steps of Up/Down and Page Up/Page Down.
inline constexpr int TenthsPerDegree = 10;
inline constexpr int ArrowStepTenths = 5; // 0.5 deg
inline constexpr int PageStepTenths = 50; // 5 deg
// Bound of the search for the range: the arm a quarter turn from mid gear.
inline constexpr int RangeLimitDeg = 90;

enum class ReverserKey { Up, Down, PageUp, PageDown };

// An angle in whole tenths of a degree, and back.
int TenthsOf(double degrees); // the nearest tenth
double DegreesOf(int tenths);

// The assembling range: every tenth of a degree from `low` to `high` (both
// in tenths, signed, positive downwards) at which the gear was tried
// assembles and settles; mid gear (0) is always inside when `assembles`.
struct ReverserRange {
    bool assembles = false; // false: not even in mid gear
    int low = 0, high = 0;  // tenths of a degree
    std::string problem;    // why not, in plain words
    bool Contains(int tenths) const { return assembles && tenths >= low && tenths <= high; }
    int Clamp(int tenths) const;
};

// The angle a key moves to from `tenths`: the keys go beyond the slider's
// ends (up to RangeLimitDeg either way), so that the designer can step past
// the assembling range and be told why the gear fails there.
int SteppedTenths(int tenths, ReverserKey key);

// The outcome of a quiet trial at one angle.
struct ReverserTrial {
    bool usable = false; // assembles and settles at every crank step, no fault
    std::string status;  // why not, in plain words (empty when usable)
};

// Why a sweep cannot be shown, from what it found wrong ("the gear cannot be
// assembled at crank angle 120 deg: the radius rod does not meet the link
// slot"); empty when it found nothing wrong.
std::string FailureWords(const SweepDiagnostics& d);

// Tries angles without a box, each on a fresh gear (so that a trial depends
// on the engine and the angle only, as the studies' sweeps do): the engine
// as the results form holds it (loaded by "GET    RESULTS").
class ReverserProbe {
public:
    ReverserProbe();
    ~ReverserProbe();
    ReverserProbe(const ReverserProbe&) = delete;
    ReverserProbe& operator=(const ReverserProbe&) = delete;

    // False (with the reason) when even the mid gear cannot be built.
    bool Load(const shed::KestrowEngine& engine);
    bool Loaded() const { return loaded_; }

    // The sweep at `degrees` on the probe's own gear, nothing written and
    // nothing shown; `degrees` as the angle box's text reads.
    ReverserTrial Try(double degrees);

    // Mid gear, then whole degrees outwards each way until the first that
    // fails (at most RangeLimitDeg), then tenths beyond the last whole one.
    ReverserRange FindRange();

private:
    plat::RecordingUi ui_;
    shed::KestrowEngine engine_{};
    bool loaded_ = false;
    std::string loadProblem_;
};

// What the status line says of a live move: the angle is shown (nothing is
// written until "Go"), or it cannot be, with the angle the picture still
// shows.
std::string ShownStatus(const std::string& angleText);
std::string NotCurrentStatus(const std::string& angleText, const std::string& why, const std::string& shownText);

} // namespace kestrow::live
