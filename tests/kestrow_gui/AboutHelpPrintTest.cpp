// The about box and the version block of the executable, the splash
// picture, the help window and "PRINT FORM" without a printer.
#include "AnimaForm.h"
#include "GuiSupport.h"
#include "HelpWindow.h"
#include "KestrowDesktop.h"
#include "RecordingUi.h"
#include "ResultsForm.h"
#include "SplashForm.h"
#include "VersionBlock.h"

#include <QFileInfo>
#include <QPrinterInfo>

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cstring>
#include <elf.h>
#include <fstream>

namespace {

using namespace kestrow::gui;
using steam::test::Named;

// A small ELF file with one section of the given name and bytes.
void WriteElf(const std::string& file, const std::string& section, const std::vector<std::uint8_t>& bytes)
{
    // The file is laid out as header, section bytes, name table, zero padding, section headers.
    // Each name must end in a NUL, and the explicit length of 1 is what puts one into the string:
    // built from a bare "\0" literal it would be empty, and the offsets in sh_name would no longer
    // fit.
    const std::string names =
        std::string("\0", 1) + section + std::string("\0", 1) + ".shstrtab" + std::string("\0", 1);
    Elf64_Ehdr eh{};
    std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
    eh.e_ident[EI_CLASS] = ELFCLASS64;
    eh.e_ident[EI_DATA] = ELFDATA2LSB;
    eh.e_ident[EI_VERSION] = EV_CURRENT;
    eh.e_type = ET_EXEC;
    eh.e_machine = EM_X86_64;
    eh.e_version = EV_CURRENT;
    eh.e_ehsize = sizeof(Elf64_Ehdr);
    eh.e_shentsize = sizeof(Elf64_Shdr);
    eh.e_shnum = 3;
    // Index of the name table among the three section headers: 0 is the reserved null entry, 1 the
    // section asked for, 2 .shstrtab. It must follow any change in that order.
    eh.e_shstrndx = 2;
    const std::size_t dataAt = sizeof(Elf64_Ehdr);
    const std::size_t namesAt = dataAt + bytes.size();
    // Rounds the end of the names up to a multiple of 8 for the section headers. With ".text" and
    // 3 bytes, the names start at 64 + 3 = 67 and are 17 long, so they end at 84 and the headers
    // go at 88.
    eh.e_shoff = (namesAt + names.size() + 7) & ~std::size_t{7};
    Elf64_Shdr sh[3]{};
    sh[1].sh_name = 1;
    sh[1].sh_type = SHT_PROGBITS;
    sh[1].sh_flags = SHF_ALLOC;
    sh[1].sh_offset = dataAt;
    sh[1].sh_size = bytes.size();
    // The offset of ".shstrtab" in the names: the leading NUL, the section's name and its own NUL
    // come before it, so 7 for ".text".
    sh[2].sh_name = static_cast<Elf64_Word>(2 + section.size());
    sh[2].sh_type = SHT_STRTAB;
    sh[2].sh_offset = namesAt;
    sh[2].sh_size = names.size();
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(&eh), sizeof eh);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.write(names.data(), static_cast<std::streamsize>(names.size()));
    // Fills the gap up to e_shoff, four zeros in the ".text" example, so that the headers land
    // exactly where the ELF header says they are.
    for (std::size_t at = namesAt + names.size(); at < eh.e_shoff; ++at)
        f.put('\0');
    f.write(reinterpret_cast<const char*>(sh), sizeof sh);
}

TEST(VersionBlock, TheProgramCarriesItsVersionInItsOwnSection)
{
    const AboutTexts texts = ReadAboutTexts(KESTROW_PROGRAM);
    EXPECT_EQ(texts.productName, "Kestrow  Valvegear");
    EXPECT_EQ(texts.version, "1.4");
    const auto block = ReadElfSection(KESTROW_PROGRAM, VersionSectionName);
    ASSERT_FALSE(block.empty());
    const auto translation = QueryVersionValue(block, "\\VarFileInfo\\Translation");
    ASSERT_TRUE(translation);
    // Two little-endian 16-bit words, language 0x0809 and code page 0x04E4. Written in hex one
    // after the other they make the table key 080904e4 used in the queries below.
    EXPECT_EQ(*translation, (std::vector<std::uint8_t>{0x09, 0x08, 0xE4, 0x04}));
    EXPECT_EQ(VersionText(*QueryVersionValue(block, "\\StringFileInfo\\080904e4\\FileVersion")), "1.4.0.0");
    // The other standard keys are there, empty.
    for (const char* key : {"CompanyName", "FileDescription", "LegalCopyright", "OriginalFilename", "Comments"}) {
        const auto v = QueryVersionValue(block, std::string("\\StringFileInfo\\080904e4\\") + key);
        // A key that is absent gives no value at all, which is different from a key that is there
        // with empty text; both are checked.
        ASSERT_TRUE(v) << key;
        EXPECT_EQ(VersionText(*v), "") << key;
    }
    // The fixed part: the signature and 1.4.0.0.
    const auto fixed = QueryVersionValue(block, "\\");
    ASSERT_TRUE(fixed);
    // The size is asserted before the bytes are indexed. 52 bytes are the thirteen double words of
    // the standard fixed version structure.
    ASSERT_EQ(fixed->size(), 52u);
    // The signature 0xFEEF04BD is stored low byte first, so BD comes at offset 0 and FE at offset
    // 3.
    EXPECT_EQ((*fixed)[0], 0xBD);
    EXPECT_EQ((*fixed)[3], 0xFE);
    // The first double word of the file version starts at offset 8. For 1.4 it is 0x00010004,
    // stored as 04 00 01 00, which puts the minor number at 8 and the major at 10.
    EXPECT_EQ((*fixed)[10], 1); // file version, major (high word of the first double word)
    EXPECT_EQ((*fixed)[8], 4);  // minor
}

TEST(VersionBlock, AboutBoxEdgeCasesOnMadeFiles)
{
    test::WorkFolder folder(false);
    // No version block: both lines empty, the maker line still set.
    TStdAboutForm none(QString::fromStdString(folder.File("none")));
    // A well-formed ELF file whose only content section is not the version section, beside "none",
    // which the test never writes.
    WriteElf(folder.File("plain"), ".text", {0x90, 0x90, 0xC3});
    TStdAboutForm plain(QString::fromStdString(folder.File("plain")));
    for (TStdAboutForm* box : {&none, &plain}) {
        EXPECT_EQ(box->ProductName->text(), "");
        EXPECT_EQ(box->Version->text(), "");
        EXPECT_EQ(box->Label1->text(), "          Tarnholm Engine Works");
    }

    // Another translation pair: the keys are built from it, so that
    // table's strings are shown.
    VersionInfo german = KestrowVersionInfo("2.7.1.3");
    german.language = 0x0407;
    german.codePage = 0x04B0;
    // Bound by reference, so the new texts go into german itself and from there into the block
    // built below.
    for (auto& [key, value] : german.strings) {
        if (key == "ProductName")
            value = "Kestrow Steuerung";
        if (key == "ProductVersion")
            value = "2.7 Stand";
    }
    WriteElf(folder.File("german"), VersionSectionName, BuildVersionBlock(german));
    TStdAboutForm box(QString::fromStdString(folder.File("german")));
    EXPECT_EQ(box.ProductName->text(), "Kestrow Steuerung");
    EXPECT_EQ(box.Version->text(), "2.7 Stand");
    // The German block has no 080904e4 table, so the texts shown above can only have come from the
    // table named by its own pair, 040704b0.
    EXPECT_FALSE(QueryVersionValue(BuildVersionBlock(german), "\\StringFileInfo\\080904e4\\ProductName"));

    // A block without a translation entry shows nothing rather than guessing.
    auto block = BuildVersionBlock(KestrowVersionInfo("1.4.0.0"));
    const std::string var = "VarFileInfo";
    // Six bytes hold no more than the three leading 16-bit words of a standard version block, so
    // the reader meets a section that ends before any key or value.
    WriteElf(folder.File("damaged"), VersionSectionName, std::vector<std::uint8_t>(block.begin(), block.begin() + 6));
    EXPECT_EQ(ReadAboutTexts(folder.File("damaged")).productName, "");
}

TEST(Splash, ThePictureIsStoredWithTheProgram)
{
    TSplashForm splash;
    ASSERT_NE(Named<QLabel>(splash, "Image1")->pixmap().isNull(), true);
    EXPECT_EQ(Named<QLabel>(splash, "Image1")->pixmap().size(), QSize(384, 332));
    EXPECT_EQ(splash.windowTitle(), "Loading");
    // Measured in the label's own font, so the check follows whatever font the machine running the
    // test supplies.
    EXPECT_GE(Named<QLabel>(splash, "Label1")->width(),
              Named<QLabel>(splash, "Label1")->fontMetrics().horizontalAdvance("Kestrow Valvegear"));
    // The caption under the picture: at its place and size, its text whole
    // within it and within the picture's width.
    const QLabel* caption = Named<QLabel>(splash, "Label2");
    EXPECT_EQ(caption->geometry(), QRect(85, 397, 295, 13));
    EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->width())
        << caption->text().toStdString();
    // QRect::right() is left + width - 1, here 85 + 295 - 1 = 379.
    EXPECT_LE(caption->geometry().right(), Named<QLabel>(splash, "Image1")->geometry().right());
}

TEST(Help, OpensAtMainAndAMissingFileIsSaidPlainly)
{
    plat::RecordingUi ui;
    THelpWindow help;
    EXPECT_TRUE(ShowHelp(help, KESTROW_HELP_FILE, "main", ui));
    EXPECT_TRUE(help.isVisible());
    EXPECT_TRUE(help.toPlainText().contains("Kestrow Valvegear"));
    EXPECT_TRUE(help.toHtml().contains("Steam Lap"));
    // The same recorder serves the second half, so it must be empty here for the single message
    // counted there to belong to the missing file.
    EXPECT_TRUE(ui.shown.empty());
    help.close();

    THelpWindow missing;
    EXPECT_FALSE(ShowHelp(missing, "/nonexistent/kestrow-help.html", "main", ui));
    EXPECT_FALSE(missing.isVisible());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].text.find("/nonexistent/kestrow-help.html"), std::string::npos);
    EXPECT_NE(ui.shown[0].text.find("cannot be found"), std::string::npos);
}

// The help covers the windows of the studies and the design aid, by the
// captions the user sees on them; Escape puts it away.
TEST(Help, CoversTheScheduleTheCutoffFinderAndTheDesignWindowAndEscapeClosesIt)
{
    plat::RecordingUi ui;
    THelpWindow help;
    ASSERT_TRUE(ShowHelp(help, KESTROW_HELP_FILE, "main", ui));
    const QString text = help.toPlainText();
    for (const char* words :
         {"Schedule", "Whole range", "Find angle for cut-off", "Use this angle", "Even the cut-offs…",
          "Mean cut-offs (%)", "Full gear (deg)", "Save as new engine…", "NOT RELIABLE", "valve.bin.note"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;
    // Looked for in the HTML, because plain text keeps the words of a link but not its target.
    for (const char* topic : {"#schedule", "#design"})
        EXPECT_TRUE(help.toHtml().contains(QString::fromLatin1(topic))) << topic;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns and needs no keyboard focus, so visibility can
    // be checked at once.
    QApplication::sendEvent(&help, &escape);
    EXPECT_FALSE(help.isVisible());
}

TEST(Print, WithoutAPrinterTheFormIsOfferedAsAPdfAndNothingIsSaidPrinted)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed here";
    test::WorkFolder folder;
    plat::RecordingUi ui;
    FormGroup group;
    QString chosen = QString::fromStdString(folder.File("results.pdf"));
    // The lambda holds chosen by reference: assigning a new path later redirects the next click
    // without building another form. chosen must therefore outlive the form.
    TResultForm form(FormContext{ui, group, [&](QWidget&) { return chosen; }});
    // A button in a disabled form is disabled too, and click() on it does nothing.
    form.setEnabled(true);
    form.show();

    Named<QPushButton>(form, "BtPrint")->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].buttons, plat::Buttons::OkCancel);
    EXPECT_NE(ui.shown[0].text.find("No printer"), std::string::npos);
    EXPECT_GT(QFileInfo(chosen).size(), 1000);
    std::ifstream pdf(chosen.toStdString(), std::ios::binary);
    // Only four bytes are read, so the fifth stays zero and ends the string for the comparison.
    char head[5] = {};
    pdf.read(head, 4);
    EXPECT_STREQ(head, "%PDF");

    // Cancel: no file, nothing more said.
    ui.answers.push_back(plat::Answer::Cancel);
    chosen = QString::fromStdString(folder.File("cancelled.pdf"));
    Named<QPushButton>(form, "BtPrint")->click();
    EXPECT_EQ(ui.shown.size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(chosen));

    // A PDF that cannot be written is reported.
    chosen = "/nonexistent/folder/form.pdf";
    Named<QPushButton>(form, "BtPrint")->click();
    // The messages add up over the three clicks: one offer, one cancelled offer, then an offer and
    // the failure, which is why the failure is at index 3.
    ASSERT_EQ(ui.shown.size(), 4u);
    EXPECT_NE(ui.shown[3].text.find("could not be saved"), std::string::npos);
}

} // namespace

namespace {

TEST(StartUp, TheSplashWaitIsFourSecondsUnlessAskedOtherwise)
{
    // Cleared first, since a value inherited from the shell running the tests would hide the
    // default.
    unsetenv("KESTROW_SPLASH_MS");
    EXPECT_EQ(SplashWaitMs(), 4000);
    setenv("KESTROW_SPLASH_MS", "250", 1);
    EXPECT_EQ(SplashWaitMs(), 250);
    // Empty, not a number, negative, with trailing letters, and too large. Each gives the default
    // whole: "12ms" is not read as 12, and 999999 is not cut down to some upper limit.
    for (const char* bad : {"", "fast", "-5", "12ms", "999999"}) {
        setenv("KESTROW_SPLASH_MS", bad, 1);
        EXPECT_EQ(SplashWaitMs(), 4000) << bad;
    }
    // The environment belongs to the whole process, so the last bad value would otherwise stay set
    // for tests that run after this one.
    unsetenv("KESTROW_SPLASH_MS");
}

} // namespace
