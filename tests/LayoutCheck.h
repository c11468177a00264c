// The layout check of the window tests: on a window as it stands, every
// control's text fits its control, no two controls that show text cover each
// other, and every control lies inside its parent and its window. Measured
// with the fonts' metrics (QFontMetrics and the style's content rectangles),
// not with pixels, so it holds on any machine with the embedded fonts.
//
//   ExpectTidyLayout(window, "Pacific picked");
//
// A label's share of the window is the box of its text (a label sized wider
// than its text covers nothing with the rest); any other control's is its
// whole rectangle. A box or list whose tooltip holds its whole text may show
// only its start (long engine names); the text of other boxes is shown whole.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTextDocument>
#include <QtMath>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace steam::test {

// Controls left out of the check, each with the reason (e.g. a caption drawn
// over a picture on purpose).
using LayoutExceptions = std::map<const QWidget*, std::string>;

namespace layout_detail {

inline std::string Str(const QString& s) { return s.toStdString(); }

inline QString WithoutMnemonics(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

inline QString RightTrimmed(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace())
        --n;
    return s.left(n);
}

// A name for the messages: object name, kind, text, place in the window.
inline std::string Describe(const QWidget* w, const QWidget* window)
{
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        text = g->title();
    else if (auto* e = qobject_cast<const QLineEdit*>(w))
        text = e->text();
    else if (auto* c = qobject_cast<const QComboBox*>(w))
        text = c->currentText();
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    QString s = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        s += QLatin1Char(' ') + w->objectName();
    if (!text.isEmpty())
        s += QLatin1String(" \"") + text + QLatin1Char('"');
    s += QStringLiteral(" at %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return Str(s);
}

// Widgets whose insides are their own business: their children are not
// controls of the form.
inline bool IsComposite(const QWidget* w)
{
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabWidget*>(w) ||
           qobject_cast<const QMenuBar*>(w);
}

// The visible controls of a window, outside composite widgets.
inline void Collect(const QWidget* window, const QWidget* parent, std::vector<const QWidget*>& out)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<const QWidget*>(o);
        if (w == nullptr || w->isWindow() || !w->isVisibleTo(window))
            continue;
        out.push_back(w);
        if (!IsComposite(w))
            Collect(window, w, out);
    }
}

// The text a control shows (empty: none).
inline QString ShownText(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->pixmap().isNull() ? l->text() : QString();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return WithoutMnemonics(b->text());
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return WithoutMnemonics(g->title());
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->displayText();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->text();
    return {};
}

// Controls that show text or contents of their own (boxes, lists, tables,
// charts), which nothing else may cover.
inline bool ShowsText(const QWidget* w)
{
    if (qobject_cast<const QLabel*>(w))
        return !RightTrimmed(ShownText(w)).trimmed().isEmpty();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QTabWidget*>(w) ||
           qobject_cast<const QProgressBar*>(w) || qobject_cast<const QMenuBar*>(w) ||
           (qobject_cast<const QGroupBox*>(w) && !static_cast<const QGroupBox*>(w)->title().isEmpty());
}

inline bool IsRich(const QLabel* l)
{
    return l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
}

// The size a label's text takes in a contents width.
inline QSize LabelTextSize(const QLabel* l, int contentsWidth)
{
    const QString text = RightTrimmed(l->text());
    if (IsRich(l)) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (l->wordWrap())
            doc.setTextWidth(contentsWidth);
        return QSize(qCeil(l->wordWrap() ? doc.size().width() : doc.idealWidth()), qCeil(doc.size().height()));
    }
    const QFontMetrics fm(l->font());
    const int flags = Qt::AlignLeft | Qt::AlignTop | (l->wordWrap() ? Qt::TextWordWrap : 0);
    return fm.boundingRect(QRect(0, 0, l->wordWrap() ? contentsWidth : 100000, 100000), flags, text).size();
}

inline QRect LabelContents(const QLabel* l)
{
    const int m = l->margin();
    QRect r = l->contentsRect().adjusted(m, m, -m, -m);
    int indent = l->indent();
    if (indent < 0 && l->frameWidth() > 0)
        indent = QFontMetrics(l->font()).horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
        const Qt::Alignment a = l->alignment();
        if (a & Qt::AlignLeft)
            r.setLeft(r.left() + indent);
        if (a & Qt::AlignRight)
            r.setRight(r.right() - indent);
        if (a & Qt::AlignTop)
            r.setTop(r.top() + indent);
        if (a & Qt::AlignBottom)
            r.setBottom(r.bottom() - indent);
    }
    return r;
}

// Where a label's text lies in the label, leading blanks and trailing blanks
// left out (they show nothing).
inline QRect LabelInk(const QLabel* l)
{
    const QRect cr = LabelContents(l);
    const QSize size = LabelTextSize(l, cr.width());
    QRect box = QStyle::alignedRect(l->layoutDirection(), QStyle::visualAlignment(l->layoutDirection(), l->alignment()),
                                    size, cr);
    if (!IsRich(l) && !l->wordWrap() && !l->text().contains(QLatin1Char('\n'))) {
        const QString text = RightTrimmed(l->text());
        qsizetype lead = 0;
        while (lead < text.size() && text[lead].isSpace())
            ++lead;
        box.setLeft(box.left() + QFontMetrics(l->font()).horizontalAdvance(text.left(lead)));
    }
    return box.intersected(l->rect());
}

// The room a control gives its text, and whether it may show only a part.
struct TextRoom {
    QRect room;          // in the control's coordinates
    QSize needed;        // the text's size
    bool partOk = false; // a box whose tooltip holds the whole text
};

inline bool ToolTipHolds(const QWidget* w, const QString& text)
{
    for (const QWidget* p = w; p != nullptr && !p->isWindow(); p = p->parentWidget()) {
        if (p->toolTip().contains(text))
            return true;
        if (!qobject_cast<const QComboBox*>(p->parentWidget()) &&
            !qobject_cast<const QAbstractSpinBox*>(p->parentWidget()))
            break;
    }
    return false;
}

inline bool Room(const QWidget* w, TextRoom& out)
{
    const QString text = ShownText(w);
    if (RightTrimmed(text).isEmpty())
        return false;
    const QFontMetrics fm(w->font());
    QStyle* style = w->style();
    const auto single = [&](const QString& t) { return QSize(fm.horizontalAdvance(RightTrimmed(t)), fm.height()); };
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        out.room = LabelContents(l);
        out.needed = LabelTextSize(l, out.room.width());
        return true;
    }
    if (auto* c = qobject_cast<const QCheckBox*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(c);
        opt.text = text;
        out.room = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, c);
        out.needed = single(text);
        return true;
    }
    if (auto* r = qobject_cast<const QRadioButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(r);
        opt.text = text;
        out.room = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, r);
        out.needed = single(text);
        return true;
    }
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = text;
        if (b->autoDefault() || b->isDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (b->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        out.room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        out.needed = single(text);
        if (!b->icon().isNull())
            out.needed.rwidth() += b->iconSize().width() + 4;
        return true;
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = text;
        opt.lineWidth = 1;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        out.room = label.intersected(g->rect());
        out.needed = QSize(std::max(label.width(), single(text).width()), single(text).height());
        return true;
    }
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        if (e->isReadOnly())
            opt.state |= QStyle::State_ReadOnly;
        const QMargins m = e->textMargins();
        QRect r = style->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(m);
        r.adjust(2, 1, -2, -1); // the line edit's own margins round the text
        out.room = r;
        out.needed = single(text);
        out.partOk = ToolTipHolds(e, text);
        return true;
    }
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.currentText = text;
        opt.subControls = QStyle::SC_All;
        QRect r = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        if (!c->isEditable())
            r.adjust(1, 0, -1, 0); // where the style writes the current item
        else
            r.adjust(2, 0, -2, 0);
        out.room = r;
        out.needed = single(text);
        out.partOk = ToolTipHolds(c, text);
        return true;
    }
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
        QStyleOptionSpinBox opt;
        opt.initFrom(s);
        opt.frame = s->hasFrame();
        opt.subControls =
            QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        opt.buttonSymbols = s->buttonSymbols();
        out.room =
            style->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, s).adjusted(2, 0, -2, 0);
        out.needed = single(text);
        return true;
    }
    return false;
}

inline QRect InWindow(const QWidget* w, const QWidget* window, const QRect& r)
{
    return r.translated(w->mapTo(window, QPoint(0, 0)));
}

// The share of the window that a control covers.
inline QRect Covered(const QWidget* w, const QWidget* window)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return InWindow(w, window, LabelInk(l));
    return InWindow(w, window, w->rect());
}

} // namespace layout_detail

// The collisions on a window as it stands now; empty when it is tidy.
inline std::vector<std::string> LayoutCollisions(QWidget& window, const LayoutExceptions& except = {})
{
    using namespace layout_detail;
    // As the user sees it: the layouts have followed the last changes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (window.layout() != nullptr)
        window.layout()->activate();
    window.ensurePolished();
    std::vector<const QWidget*> controls;
    Collect(&window, &window, controls);
    std::vector<std::string> found;
    std::vector<const QWidget*> shown;
    for (const QWidget* w : controls) {
        bool excepted = false;
        for (const QWidget* p = w; p != &window && p != nullptr; p = p->parentWidget())
            excepted = excepted || except.count(p) != 0;
        if (excepted)
            continue;
        const QWidget* parent = w->parentWidget();
        if (!parent->rect().contains(w->geometry()))
            found.push_back(Describe(w, &window) + " reaches outside " +
                            (parent == &window ? std::string("its window") : Describe(parent, &window)));
        else if (!window.rect().contains(InWindow(w, &window, w->rect())))
            found.push_back(Describe(w, &window) + " reaches outside its window");
        TextRoom t;
        if (Room(w, t) && !t.partOk && (t.needed.width() > t.room.width() || t.needed.height() > t.room.height()))
            found.push_back(Describe(w, &window) + ": its text needs " + std::to_string(t.needed.width()) + "x" +
                            std::to_string(t.needed.height()) + ", it has " + std::to_string(t.room.width()) + "x" +
                            std::to_string(t.room.height()));
        if (ShowsText(w))
            shown.push_back(w);
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const QWidget *a = shown[i], *b = shown[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect overlap = Covered(a, &window).intersected(Covered(b, &window));
            if (!overlap.isEmpty())
                found.push_back(Describe(a, &window) + " and " + Describe(b, &window) + " overlap by " +
                                std::to_string(overlap.width()) + "x" + std::to_string(overlap.height()));
        }
    return found;
}

// A test failure for each collision on `window`, naming the state it is in.
// With STEAM_LAYOUT_SHOTS naming a folder, each window checked is also saved
// there as "<window title> - <state>.png", so that the windows of two builds
// can be compared pixel for pixel.
inline void ExpectTidyLayout(QWidget& window, const std::string& state, const LayoutExceptions& except = {})
{
    for (const std::string& c : LayoutCollisions(window, except))
        ADD_FAILURE() << window.windowTitle().toStdString() << " (" << state << "): " << c;
    const QString shots = qEnvironmentVariable("STEAM_LAYOUT_SHOTS");
    if (!shots.isEmpty()) {
        QString name = window.windowTitle().simplified() + " - " + QString::fromStdString(state);
        name.replace(QLatin1Char('/'), QLatin1Char('_'));
        window.grab().save(QDir(shots).filePath(name + ".png"));
    }
}

} // namespace steam::test
