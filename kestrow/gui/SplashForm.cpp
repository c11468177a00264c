/*
 * Builds the splash window and the about box, one from a designed form and the other widget by
 * widget. The splash window takes its layout from the generated class, has it finished by
 * FinishDesignedForm, and is then moved and kept on the screen. The about box scales its measures
 * from the layout's resolution to the display's, creates its labels and calls FormCreate last,
 * which fills them from the version block of an executable.
 */
#include "SplashForm.h"

#include "Controls.h"
#include "FormBase.h"
#include "VersionBlock.h"
#include "ui_SplashForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QPixmap>
#include <QScreen>

#include <cmath>

namespace kestrow::gui {

using namespace plat::colors;

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::SplashForm>())
{
    ui_->setupUi(this);
    FinishDesignedForm(this);
    move(222, 137);
    plat::KeepOnScreen(*this);
}

// Defined here because the header only declares Ui::SplashForm, and unique_ptr needs the whole
// type to delete it.
TSplashForm::~TSplashForm() = default;

namespace {
// The about box is laid out for 120 pixels per inch.
int Scaled(int v, double factor) { return static_cast<int>(std::lround(v * factor)); }
} // namespace

TStdAboutForm::TStdAboutForm(const QString& executable, QWidget* parent) : QDialog(parent)
{
    setObjectName("StdAboutForm");
    setWindowTitle("About");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // At 96 pixels per inch the factor is 0.8, so the width of 367 becomes 293.6 and is rounded to
    // 294.
    const double f = logicalDpiX() / 120.0;
    SetFace(this, clBtnFace, Scaled(17, f));
    setFixedSize(Scaled(367, f), Scaled(216, f));
    plat::KeepOnScreen(*this);

    auto* Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(Scaled(10, f), Scaled(10, f), Scaled(346, f), Scaled(159, f));

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName("ProgramIcon");
    ProgramIcon->setPixmap(QPixmap(":/kestrow/icon.png"));
    ProgramIcon->setScaledContents(true);
    plat::Place(ProgramIcon, Scaled(10, f), Scaled(10, f), Scaled(63, f), Scaled(63, f));

    ProductName = plat::MakeLabel(Panel1, "", Scaled(100, f), Scaled(12, f), font());
    ProductName->setObjectName("ProductName");
    Version = plat::MakeLabel(Panel1, "", Scaled(160, f), Scaled(41, f), font());
    Version->setObjectName("Version");
    Copyright = plat::MakeLabel(Panel1, "Valve gear designer", Scaled(114, f), Scaled(82, f), font());
    Copyright->setObjectName("Copyright");
    Label1 = plat::MakeLabel(Panel1, "", Scaled(56, f), Scaled(112, f), font());
    Label1->setObjectName("Label1");
    Label1->setFixedSize(Scaled(265, f), Scaled(35, f));

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    plat::Place(OKButton, Scaled(137, f), Scaled(174, f), Scaled(92, f), Scaled(30, f));
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Comes after the labels are made, since FormCreate writes to them through their pointers.
    FormCreate(executable.isEmpty() ? QCoreApplication::applicationFilePath() : executable);
}

// The two labels read from the block are sized again to their new text; Label1 keeps the fixed
// size given by the constructor.
void TStdAboutForm::FormCreate(const QString& executable)
{
    const AboutTexts texts = ReadAboutTexts(executable.toStdString());
    ProductName->setText(QString::fromStdString(texts.productName));
    ProductName->adjustSize();
    Version->setText(QString::fromStdString(texts.version));
    Version->adjustSize();
    Label1->setText("          Tarnholm Engine Works");
}

} // namespace kestrow::gui
