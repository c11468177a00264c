// The splash window shown while Kestrow starts (TSplashForm, "Loading") and
// the about box of the Help menu (TStdAboutForm, "About"), whose product name
// and version come from the version block of the program's own executable.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <memory>

namespace Ui {
class SplashForm;
}

namespace kestrow::gui {

class TSplashForm : public QWidget {
public:
    explicit TSplashForm(QWidget* parent = nullptr);
    ~TSplashForm() override;

private:
    std::unique_ptr<Ui::SplashForm> ui_;
};

class TStdAboutForm : public QDialog {
public:
    // `executable` is the file whose version block is read (the program's
    // own by default).
    explicit TStdAboutForm(const QString& executable = QString(), QWidget* parent = nullptr);

    void FormCreate(const QString& executable);

    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Label1;
    QPushButton* OKButton;
};

} // namespace kestrow::gui
