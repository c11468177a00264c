// Prenmoor as a desktop program: the engine-definition form (which offers to
// run Kestrow first), the performance display and the two plot windows, then
// the message loop until the engine-definition form is closed.
#pragma once

namespace prenmoor::gui {

int RunPrenmoorDesktop(int argc, char** argv);

} // namespace prenmoor::gui
