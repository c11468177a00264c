// Where the windows open: every top-level window of the programs lies whole
// on the available area of its screen (the screen less task bars and docks),
// at its designed place when that fits.
//
// The rule works on outer rectangles, the window manager's frame included:
// - A window that lies whole inside the available area stays where it is.
// - Otherwise it is moved in by the shortest way, keeping its size.
// - A side longer than the available area: a window that can be resized is
//   shrunk to it, down to its smallest size; a side still too long starts at
//   the area's left or top edge, so that the title bar stays on the screen.
// - Rectangles to keep clear (controls of other windows that must stay in
//   reach): of the places inside the available area where the window covers
//   none of them, the nearest to the place found above. Where there is no
//   such place they are not heeded.
#pragma once

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

namespace plat {

struct WindowRect {
    QRect outer;   // where the window would stand, frame included
    QSize minimum; // its smallest outer size; outer's size (or more) for a window of fixed size
};

// The outer rectangle the window takes on `available`.
QRect PlaceOnScreen(const WindowRect& window, const QRect& available, const std::vector<QRect>& keepClear = {});

// Keeps a top-level window whole on the screen it opens on: each time it is
// shown (by the program, not when restored from the task bar) it is placed
// by PlaceOnScreen. Its frame is counted as the window system reports it; a
// window manager frames a window only once it is on the screen, so until
// then the frame is taken as the program's windows had it before (or as a
// usual title bar and border), and the window is placed again from the same
// start once its own frame is known. A window that was never given a place
// (not moved) opens centred on its screen; a dialog that was never given a
// place is centred over its parent by Qt, and the rule applies to that place
// once the dialog's frame is known.
void KeepOnScreen(QWidget& window);

// Controls of other windows that `window` should not cover when it opens,
// where its screen has room for that (used with KeepOnScreen, which it
// implies). Controls that are hidden or deleted are not heeded.
void KeepClearOf(QWidget& window, std::vector<QPointer<QWidget>> controls);

// The frame the window system draws round a shown window (zero before the
// window manager has framed it, and where there is none).
QMargins FrameMargins(const QWidget& window);

} // namespace plat
