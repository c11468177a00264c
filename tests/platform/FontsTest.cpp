// The faces built into the programs: loaded from the executable, the forms'
// faces and the application's default font, and the families the forms were
// designed with mapped onto them. The test main hides the machine's fonts, so
// whatever resolves here comes from the executable.
#include "Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

TEST(EmbeddedFonts, TheFormsAndTheApplicationUseTheEmbeddedFaces)
{
    ASSERT_TRUE(plat::LoadEmbeddedFonts());
    struct Case {
        QFont font;
        const char* family;
        bool bold;
    };
    for (const Case& c :
         {Case{plat::FormFont(10), "Liberation Sans", false}, Case{plat::FormFont(11, true), "Liberation Sans", true},
          Case{plat::SerifFont(30), "Liberation Serif", false}, Case{QApplication::font(), "Liberation Sans", false}}) {
        const QFontInfo info(c.font);
        EXPECT_EQ(info.family().toStdString(), c.family);
        EXPECT_EQ(info.bold(), c.bold) << c.family;
        EXPECT_TRUE(info.exactMatch()) << c.family;
    }
    EXPECT_EQ(QApplication::font().pixelSize(), plat::DefaultFontPixels);
    EXPECT_TRUE(QFontDatabase::styles("Liberation Sans").contains("Bold Italic"));
    EXPECT_TRUE(QFontDatabase::styles("Liberation Serif").contains("Italic"));
}

TEST(EmbeddedFonts, TheDesignedFamiliesResolveToTheEmbeddedFaces)
{
    for (const auto& [designed, embedded] : {std::pair{"MS Sans Serif", "Liberation Sans"},
                                             {"Arial", "Liberation Sans"},
                                             {"Times New Roman", "Liberation Serif"}}) {
        QFont f{QString::fromLatin1(designed)};
        f.setPixelSize(10);
        EXPECT_EQ(QFontInfo(f).family().toStdString(), embedded) << designed;
        // The same widths as the embedded face asked for by its name.
        QFont named{QString::fromLatin1(embedded)};
        named.setPixelSize(10);
        EXPECT_EQ(QFontMetrics(f).horizontalAdvance("Crankshaft to Link trunnion (h)"),
                  QFontMetrics(named).horizontalAdvance("Crankshaft to Link trunnion (h)"))
            << designed;
    }
}

} // namespace
