#include "Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

namespace plat {

namespace {

const char* const EmbeddedFaces[] = {
    "LiberationSans-Regular.ttf",    "LiberationSans-Bold.ttf",        "LiberationSans-Italic.ttf",
    "LiberationSans-BoldItalic.ttf", "LiberationSerif-Regular.ttf",    "LiberationSerif-Bold.ttf",
    "LiberationSerif-Italic.ttf",    "LiberationSerif-BoldItalic.ttf",
};

// Families a form or a library may name, and the embedded face that stands
// for each, whatever the machine has under that name or none.
struct Substitute {
    const char* family;
    bool serif;
};
const Substitute Substitutes[] = {
    {"MS Sans Serif", false},  {"MS Shell Dlg", false}, {"MS Shell Dlg 2", false}, {"Arial", false},
    {"Helvetica", false},      {"Sans Serif", false},   {"Sans", false},           {"sans-serif", false},
    {"Times New Roman", true}, {"Times", true},         {"Serif", true},           {"serif", true},
};

bool Load()
{
    bool all = true;
    for (const char* face : EmbeddedFaces)
        if (QFontDatabase::addApplicationFont(QStringLiteral(":/plat/fonts/") + QString::fromLatin1(face)) < 0)
            all = false;
    for (const Substitute& s : Substitutes)
        QFont::insertSubstitution(QString::fromLatin1(s.family), s.serif ? SerifFamily : SansFamily);
    return all;
}

QFont Face(const QString& family, int pixelHeight, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferDefault);
    // Widths from the faces' design, not from the machine's hinting setting
    // (full hinting rounds each glyph's advance): text is as wide everywhere.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

} // namespace

bool LoadEmbeddedFonts()
{
    static const bool loaded = Load();
    return loaded;
}

bool UseEmbeddedFonts()
{
    const bool loaded = LoadEmbeddedFonts();
    const QFont font = FormFont(DefaultFontPixels);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setFont(font); // also in place of the desktop theme's fonts of menus and boxes
    else
        QGuiApplication::setFont(font);
    return loaded;
}

QFont FormFont(int pixelHeight, bool bold) { return Face(SansFamily, pixelHeight, bold); }

QFont SerifFont(int pixelHeight, bool bold) { return Face(SerifFamily, pixelHeight, bold); }

} // namespace plat
