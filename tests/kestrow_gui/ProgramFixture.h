// The Kestrow program as a test starts it: its forms made as at start in a
// working folder with the sample engines, the data-entry form shown, the
// boxes answered by a recorder; engines picked as the user picks them.
#pragma once

#include "AnimaForm.h"
#include "GuiSupport.h"
#include "KestrowDesktop.h"
#include "MainForm.h"
#include "RecordingUi.h"

#include <QApplication>
#include <QComboBox>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace kestrow::gui::test {

struct ProgramFixture : ::testing::Test {
    WorkFolder folder;
    plat::RecordingUi ui;
    FormGroup group;
    std::unique_ptr<KestrowForms> forms;
    TMainForm* main = nullptr;

    void SetUp() override { Start(10); }
    void TearDown() override
    {
        forms->anima->Stop();
        forms.reset();
    }
    // The forms made and the data-entry form shown (and made the active
    // window when asked), its events served for `ms` milliseconds.
    void Start(int ms, bool activate = false)
    {
        forms = std::make_unique<KestrowForms>(FormContext{ui, group});
        main = forms->main.get();
        main->show();
        if (activate)
            QApplication::setActiveWindow(main);
        Pump(ms);
    }
    // A pick from the engine list.
    void Pick(const QString& name)
    {
        auto* list = Named<QComboBox>(*main, "CB_Engines");
        const int i = list->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        list->setCurrentIndex(i);
        emit list->activated(i);
    }
};

} // namespace kestrow::gui::test
