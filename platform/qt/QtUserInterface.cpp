#include "QtUserInterface.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLocale>
#include <QMessageBox>
#include <QSpacerItem>

namespace plat {

namespace {
QString Q(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }

constexpr int DetailsWidth = 380; // pixels

// The details of a box (its cause), behind "Show Details...". A box with a
// short text would open them in a narrow column; it is made wide enough to
// read a sentence or two at a glance.
void SetDetail(QMessageBox& box, const std::string& detail)
{
    if (detail.empty())
        return;
    box.setDetailedText(Q(detail));
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(DetailsWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
}
} // namespace

std::string ProgramFileName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLocal8Bit().toStdString();
}

Answer QtUserInterface::MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                                   const std::string& detail)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(Q(caption));
    box.setText(Q(text));
    SetDetail(box, detail);
    if (buttons == Buttons::OkCancel)
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    else
        box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

void QtUserInterface::ErrorBox(const std::string& text, const std::string& detail)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), Q(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    SetDetail(box, detail);
    box.exec();
}

void QtUserInterface::MathErrorBox(const std::string& text, const std::string& detail)
{
    QMessageBox box(QMessageBox::Warning, Q(program_), Q(text), QMessageBox::Ok, QApplication::activeWindow());
    SetDetail(box, detail);
    box.exec();
}

char LocaleDecimalSeparator()
{
    const QString dp = QLocale().decimalPoint();
    if (dp.size() == 1 && dp[0].unicode() < 128)
        return static_cast<char>(dp[0].unicode());
    return '.';
}

} // namespace plat
