#include "QtUserInterface.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

namespace plat {

namespace {
QString Q(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }
} // namespace

Answer QtUserInterface::MessageBox(const std::string& text, const std::string& caption, Buttons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(Q(caption));
    box.setText(Q(text));
    if (buttons == Buttons::OkCancel)
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    else
        box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

void QtUserInterface::ErrorBox(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), Q(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void QtUserInterface::MathErrorBox(const std::string& text)
{
    QMessageBox box(QMessageBox::Warning, Q(program_), Q(text), QMessageBox::Ok, QApplication::activeWindow());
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
