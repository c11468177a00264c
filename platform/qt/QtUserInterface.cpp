#include "QtUserInterface.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLocale>
#include <QMessageBox>
#include <QSpacerItem>

namespace plat {

namespace {
QString Q(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }

constexpr int DetailWidth = 380; // pixels
// Room beside a caption for the window frame's icon and buttons.
constexpr int CaptionRoom = 140; // pixels

// Makes the box at least `width` pixels wide.
void Widen(QMessageBox& box, int width)
{
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// The detail of a box (its cause) under its text. A box with a short text
// would set it in a narrow column; it is made wide enough to read a
// sentence or two at a glance.
void SetDetail(QMessageBox& box, const std::string& detail)
{
    if (detail.empty())
        return;
    box.setInformativeText(Q(detail));
    Widen(box, DetailWidth);
}

// OK is the default button: Enter presses it wherever the focus is. A box
// with a short text is made wide enough for the frame to show its caption
// whole.
int Exec(QMessageBox& box)
{
    box.setDefaultButton(QMessageBox::Ok);
    Widen(box, QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle()) + CaptionRoom);
    return box.exec();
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
    if (buttons == Buttons::SaveDiscardCancel) {
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        Widen(box, QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle()) + CaptionRoom);
        switch (box.exec()) {
        case QMessageBox::Save:
            return Answer::Save;
        case QMessageBox::Discard:
            return Answer::Discard;
        default:
            return Answer::Cancel;
        }
    }
    if (buttons == Buttons::OkCancel)
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    else
        box.setStandardButtons(QMessageBox::Ok);
    return Exec(box) == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

void QtUserInterface::ErrorBox(const std::string& text, const std::string& detail)
{
    // The math errors held: their texts after the cause, and their cause
    // when the fault has none of its own.
    std::string cause = detail;
    std::string math;
    for (const Held& h : held_) {
        if (cause.empty())
            cause = h.detail;
        else if (!h.detail.empty() && h.detail != cause)
            cause += "\n" + h.detail;
        math += (math.empty() ? "" : ", ") + h.text;
    }
    held_.clear();
    if (!math.empty())
        cause += (cause.empty() ? "(" : "\n\n(") + math + ")";
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), Q(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    SetDetail(box, cause);
    Exec(box);
}

void QtUserInterface::MathErrorBox(const std::string& text, const std::string& detail)
{
    held_.push_back({text, detail});
    if (handlers_ == 0)
        ShowHeld();
}

void QtUserInterface::ShowHeld()
{
    const std::vector<Held> held = std::move(held_);
    held_.clear();
    for (const Held& h : held) {
        QMessageBox box(QMessageBox::Warning, Q(program_), Q(h.text), QMessageBox::Ok, QApplication::activeWindow());
        SetDetail(box, h.detail);
        Exec(box);
    }
}

void QtUserInterface::HandlerBegins() { ++handlers_; }

void QtUserInterface::HandlerEnded()
{
    if (handlers_ > 0)
        --handlers_;
    if (handlers_ == 0 && !held_.empty())
        ShowHeld();
}

char LocaleDecimalSeparator()
{
    const QString dp = QLocale().decimalPoint();
    if (dp.size() == 1 && dp[0].unicode() < 128)
        return static_cast<char>(dp[0].unicode());
    return '.';
}

} // namespace plat
