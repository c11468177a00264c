// A working folder of its own for each window test (the sample engines, the
// steam table and the sample gear's valve.bin), the forms of the program made
// in their order, and fakes for Kestrow and the printer.
#pragma once

#include "../ScratchFolder.h"

#include "DisplayUnit.h"
#include "NamedControl.h"
#include "FilmUnit.h"
#include "FormPrinter.h"
#include "KestrowLauncher.h"
#include "MainUnit.h"
#include "PrenmoorDesktop.h"
#include "NumFmt.h"
#include "RecordingUi.h"
#include "Shed.h"
#include "ValveUnit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace prenmoor::gui::test {

namespace fs = std::filesystem;

using steam::test::Named;

struct FakeKestrow : IKestrowStarter {
    int runs = 0;
    std::function<void()> during;
    void RunKestrow() override
    {
        ++runs;
        if (during)
            during();
    }
};

struct RecordingPrinter : IFormPrinter {
    std::vector<QWidget*> printed;
    void Print(QWidget& form) override { printed.push_back(&form); }
};

// A scratch folder made the working directory while it lives.
class WorkFolder : public ScratchFolder {
public:
    // eng_cyl.dat, BINPSTM.BIN and valve.bin as the samples have them.
    void CopySamples() const
    {
        fs::copy_file(fs::path(PRENMOOR_SAMPLES) / "eng_cyl.dat", Path() / "eng_cyl.dat");
        fs::copy_file(fs::path(PRENMOOR_SAMPLES) / "BINPSTM.BIN", Path() / "BINPSTM.BIN");
        fs::copy_file(PRENMOOR_SAMPLE_VALVE, Path() / "valve.bin");
    }

private:
    WorkingDirectory here_{Path()};
};

// The names of eng_cyl.dat in file order.
inline std::vector<std::string> StoredNames(const std::string& file = "eng_cyl.dat")
{
    std::vector<std::string> names;
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes(shed::PrenmoorEngine::RecordSize);
    while (in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        shed::PrenmoorEngine e;
        e.Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()));
        names.push_back(shed::NameText(e.Name));
    }
    return names;
}

inline shed::PrenmoorEngine StoredEngine(const std::string& name)
{
    std::ifstream in("eng_cyl.dat", std::ios::binary);
    std::vector<char> bytes(shed::PrenmoorEngine::RecordSize);
    while (in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        shed::PrenmoorEngine e;
        e.Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()));
        if (shed::NameText(e.Name) == name)
            return e;
    }
    ADD_FAILURE() << "no engine " << name;
    return {};
}

// The program's forms, made as at start, with the boxes answered by `ui`.
struct Program {
    plat::RecordingUi ui;
    FakeKestrow kestrow;
    RecordingPrinter printer;
    std::unique_ptr<PrenmoorForms> forms;
    TMainForm* main = nullptr;
    TDisplayForm* display = nullptr;
    TValveForm* valve = nullptr;
    TFilmForm* film = nullptr;

    // answers: to "Load Kestrow program?" and any question before it.
    void Start(std::vector<plat::Answer> answers = {plat::Answer::Cancel})
    {
        ui.answers.assign(answers.begin(), answers.end());
        forms = std::make_unique<PrenmoorForms>(ui, printer, kestrow);
        main = forms->main.get();
        display = forms->display.get();
        valve = forms->valve.get();
        film = forms->film.get();
        display->show();
        main->show();
        ui.shown.clear();
    }

    // A pick from the list as the user makes it.
    void Pick(const std::string& name)
    {
        QComboBox* list = Named<QComboBox>(*main, "CbEngine");
        const int i = list->findText(QString::fromStdString(name));
        ASSERT_GE(i, 0) << name;
        list->setCurrentIndex(i);
        emit list->activated(i);
    }
    void Type(QLineEdit* box, const std::string& text) { box->setText(QString::fromStdString(text)); }
    std::string Text(QLineEdit* box) const { return box->text().toStdString(); }
};

} // namespace prenmoor::gui::test
