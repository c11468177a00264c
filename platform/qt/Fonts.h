// The faces of the windows, which go with the programs: Liberation Sans and
// Liberation Serif (metric-compatible with the faces the forms were designed
// with, "MS Sans Serif"/"Arial" and "Times New Roman") are built into the
// executables and loaded at start, so that a window has the same metrics on
// every machine, whatever fonts the machine has.
#pragma once

#include <QFont>
#include <QString>

namespace plat {

// The embedded families.
inline const QString SansFamily = QStringLiteral("Liberation Sans");
inline const QString SerifFamily = QStringLiteral("Liberation Serif");

// The pixel height of the application's default font (menus, message boxes,
// the study windows): the forms' own font of Prenmoor.
constexpr int DefaultFontPixels = 11;

// Loads the embedded faces (once; a QGuiApplication must exist) and maps the
// families the forms were designed with, and their usual stand-ins, onto
// them. False when a face could not be loaded.
bool LoadEmbeddedFonts();

// LoadEmbeddedFonts, then the embedded sans-serif face at DefaultFontPixels
// as the application's default font. Called by every program (and test
// main) right after its application object is made, before any window.
bool UseEmbeddedFonts();

// The sans-serif face of the forms at a pixel height (the height of the
// characters, as the forms are designed), bold if asked.
QFont FormFont(int pixelHeight, bool bold = false);
// The serif face at a pixel height.
QFont SerifFont(int pixelHeight, bool bold = false);

} // namespace plat
