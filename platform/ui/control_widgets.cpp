// One Qt widget per control kind. The model in Control holds the value; user actions on the
// widget update the model and raise events, while showing a value set by code raises none.
#include "platform/ui/control_access.h"
#include "platform/ui/control_events.h"
#include "platform/ui/events.h"
#include "platform/ui/panel_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include <cmath>

namespace ui::detail {

namespace {

constexpr double kWidgetLimit = 1e15; // spin boxes and slides cannot show the full double range

// Ints and doubles come back as a double; a string reads as 0.
double numberOf(const Value& v) {
    if (auto* i = std::get_if<int>(&v))
        return *i;
    if (auto* d = std::get_if<double>(&v))
        return *d;
    return 0.0;
}

// Strings are returned as they are; numbers go through QString::number's default format, which
// keeps at most six significant digits.
QString textOf(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v))
        return QString::fromStdString(*s);
    return QString::number(numberOf(v));
}

// The finite range a slide or a progress bar shows.
std::pair<double, double> shownRange(const Control& c) {
    // An end at or beyond 1e15 in magnitude, or NaN, falls back to 0 for the low end and 100 for
    // the high end. An empty or reversed range becomes one unit wide: min 5 and max 5 show 5 to 6.
    double lo = std::fabs(c.min) < kWidgetLimit ? c.min : 0.0;
    double hi = std::fabs(c.max) < kWidgetLimit ? c.max : 100.0;
    if (hi <= lo)
        hi = lo + 1.0;
    return {lo, hi};
}

// QSlider works in ints, so a double slide with precision 2 maps 1.25 to 125. Precision is clamped
// to 0..6.
double slideFactor(const Control& c) {
    return c.def.type == ValueType::Int ? 1.0 : std::pow(10.0, std::clamp(c.precision, 0, 6));
}

// Kinds that get a separate QLabel caption; the others get none, and buttons and check boxes show
// the label as their own text.
bool hasCaption(CtrlKind kind) {
    switch (kind) {
    case CtrlKind::Numeric:
    case CtrlKind::String:
    case CtrlKind::TextBox:
    case CtrlKind::Ring:
    case CtrlKind::Led:
    case CtrlKind::Slide:
    case CtrlKind::ProgressBar:
    case CtrlKind::ListBox:
    case CtrlKind::Table:
        return true;
    default:
        return false;
    }
}

// A user change: store it, then raise value-changed and, for `commit`, commit.
void userChange(int panel, int control, const Value& value, bool commit) {
    // Looked up by handle each time, so a signal for a control no longer in the store does
    // nothing.
    Control* c = findControl(panel, control);
    if (!c)
        return;
    // Stored before the events fire, so callbacks read the new value.
    storeValue(*c, value);
    fireCtrl(panel, control, EVENT_VAL_CHANGED);
    if (commit)
        fireCtrl(panel, control, EVENT_COMMIT);
}

QWidget* createNumeric(Control& c, QWidget* parent) {
    auto* spin = new QDoubleSpinBox(parent);
    // Without keyboard tracking, valueChanged fires when typing ends or an arrow steps, not on
    // each keystroke, so every change can commit.
    spin->setKeyboardTracking(false);
    int panel = c.panel, id = c.def.id;
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, spin,
                     [panel, id](double v) { userChange(panel, id, Value(v), true); });
    return spin;
}

QWidget* createString(Control& c, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    int panel = c.panel, id = c.def.id;
    // textEdited fires only for typing, not for setText, so each keystroke stores the text and
    // raises value-changed without a commit.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [panel, id](const QString& text) {
        userChange(panel, id, Value(text.toStdString()), false);
    });
    // editingFinished also fires on Enter or focus loss with nothing changed; the modified flag
    // lets only a real edit commit, once per edit.
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [panel, id, edit] {
        if (!edit->isModified())
            return;
        edit->setModified(false);
        fireCtrl(panel, id, EVENT_COMMIT);
    });
    return edit;
}

QWidget* createTextBox(Control& c, QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    int panel = c.panel, id = c.def.id;
    // textChanged also fires for setPlainText, which showControlValue blocks. A text box never
    // raises a commit from here.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [panel, id, edit] {
        userChange(panel, id, Value(edit->toPlainText().toStdString()), false);
    });
    return edit;
}

QWidget* createRing(Control& c, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    int panel = c.panel, id = c.def.id;
    // activated fires only for a user's choice; the index is stored directly, then value-changed
    // and commit follow.
    QObject::connect(combo, &QComboBox::activated, combo, [panel, id](int index) {
        Control* ctrl = findControl(panel, id);
        if (!ctrl || index < 0 || index >= static_cast<int>(ctrl->items.size()))
            return;
        ctrl->index = index;
        fireCtrl(panel, id, EVENT_VAL_CHANGED);
        fireCtrl(panel, id, EVENT_COMMIT);
    });
    return combo;
}

// A switch without a label of its own names the state it is in ("Absolute" / "Relative").
QString switchStateText(const Control& c, bool on) {
    // Item 0 names the off state and item 1 the on state; with fewer items the text is empty.
    const std::size_t state = on ? 1 : 0;
    return state < c.def.items.size() ? QString::fromStdString(c.def.items[state].label) : QString();
}
QString switchStateText(const Control& c) {
    return switchStateText(c, numberOf(c.value) != 0);
}

QWidget* createCheck(Control& c, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    int panel = c.panel, id = c.def.id;
    // clicked carries the new checked state and fires only for the user, not for setChecked.
    QObject::connect(box, &QCheckBox::clicked, box, [panel, id, box](bool on) {
        // A switch flipped by the user names its new state before its callback runs.
        if (const Control* s = findControl(panel, id);
            s && s->def.kind == CtrlKind::BinarySwitch && s->label.empty())
            box->setText(switchStateText(*s, on));
        userChange(panel, id, Value(on ? 1 : 0), true);
    });
    return box;
}

QWidget* createSlide(Control& c, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    int panel = c.panel, id = c.def.id;
    // During a drag, changes raise value-changed only and the release commits through
    // sliderReleased; a click or key step commits at once. raw is scaled back, e.g. 125 / 100
    // gives 1.25.
    QObject::connect(slider, &QSlider::valueChanged, slider, [panel, id, slider](int raw) {
        Control* ctrl = findControl(panel, id);
        if (!ctrl)
            return;
        userChange(panel, id, Value(raw / slideFactor(*ctrl)), !slider->isSliderDown());
    });
    QObject::connect(slider, &QSlider::sliderReleased, slider,
                     [panel, id] { fireCtrl(panel, id, EVENT_COMMIT); });
    return slider;
}

QWidget* createButton(const Panel& owner, Control& c, QWidget* parent) {
    auto* button = new QPushButton(parent);
    // Only the panel's declared default button takes Enter; with autoDefault off, a focused button
    // does not become the default.
    button->setAutoDefault(false);
    button->setDefault(owner.def.defaultButton == c.def.id);
    int panel = c.panel, id = c.def.id;
    QObject::connect(button, &QPushButton::clicked, button,
                     [panel, id] { fireCtrl(panel, id, EVENT_COMMIT); });
    return button;
}

// A timer has no widget: the QTimer is kept in the control and parented to the panel's widget.
// showControlAttrs sets its interval and starts or stops it.
void createTimer(Control& c, QWidget* parent) {
    auto* timer = new QTimer(parent);
    int panel = c.panel, id = c.def.id;
    QObject::connect(timer, &QTimer::timeout, timer, [panel, id] { fireCtrl(panel, id, EVENT_TIMER_TICK); });
    c.timer = timer;
}

// Builds the widget for the kind and connects its user signals; a timer returns null.
QWidget* createKindWidget(Panel& panel, Control& c, QWidget* parent) {
    switch (c.def.kind) {
    case CtrlKind::Numeric:
        return createNumeric(c, parent);
    case CtrlKind::String:
        return createString(c, parent);
    case CtrlKind::TextBox:
        return createTextBox(c, parent);
    case CtrlKind::TextMessage:
        return new QLabel(parent);
    case CtrlKind::Ring:
        return createRing(c, parent);
    case CtrlKind::BinarySwitch:
    case CtrlKind::CheckBox:
        return createCheck(c, parent);
    case CtrlKind::Led: {
        // An LED without a size gets 16 x 16, the size at which the 8-pixel corner radius set in
        // showControlValue draws a circle.
        if (c.def.width <= 0)
            c.def.width = 16;
        if (c.def.height <= 0)
            c.def.height = 16;
        return new QLabel(parent);
    }
    case CtrlKind::Slide:
        return createSlide(c, parent);
    case CtrlKind::ProgressBar: {
        auto* bar = new QProgressBar(parent);
        // The bar runs from 0 to 1000; showControlValue maps the control's range onto it.
        bar->setRange(0, 1000);
        return bar;
    }
    case CtrlKind::CommandButton:
    case CtrlKind::PictureButton:
        return createButton(panel, c, parent);
    case CtrlKind::ListBox:
        return createListBox(panel, c, parent);
    case CtrlKind::Table:
        return createTable(panel, c, parent);
    case CtrlKind::Tab:
        return createTabControl(panel, c, parent);
    case CtrlKind::Timer:
        createTimer(c, parent);
        return nullptr;
    case CtrlKind::Graph:
        return createGraphWidget(parent, c.def);
    case CtrlKind::Decoration: {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::Box);
        // A decoration lets mouse clicks through to what lies beneath it.
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        return frame;
    }
    }
    return nullptr;
}

// Colors are 0xRRGGBB ints: 0xFF8000 gives red 255, green 128 and blue 0.
QColor rgb(int color) {
    return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

// The size hint of a number box with its range cut to seven digits before the point.
QSize numericWidthHint(QDoubleSpinBox& spin) {
    // The size hint follows the range, so the range is cut to ±9999999 only to measure it and then
    // restored. Signals stay blocked, and the value, which the narrowed range may have clamped, is
    // put back.
    constexpr double kSizedSpan = 9999999.0;
    const double lo = spin.minimum(), hi = spin.maximum(), value = spin.value();
    QSignalBlocker block(&spin);
    spin.setRange(std::max(lo, -kSizedSpan), std::min(hi, kSizedSpan));
    const QSize hint = spin.sizeHint();
    spin.setRange(lo, hi);
    spin.setValue(value);
    return hint;
}

} // namespace

// Creates the control's widget, its caption and, for a list box, its column header, then shows
// items, value and attributes. A width or height of 0 or less is replaced by the kind's size hint
// and written back into c.def.
void createControlWidget(Panel& panel, Control& c, QWidget* parent) {
    // Taken before creation, because the LED case writes its own 16 x 16 into the definition.
    const bool autoWidth = c.def.width <= 0, autoHeight = c.def.height <= 0;
    QWidget* w = createKindWidget(panel, c, parent);
    c.widget = w;
    // Attached at once, so the graph's mouse and cursor events reach the callback from the start.
    if (w && c.def.kind == CtrlKind::Graph)
        attachGraphWidget(w, panel.handle, c.def.id);
    if (w) {
        w->setObjectName(QString::fromStdString(c.def.name));
        if (!c.def.tooltip.empty())
            w->setToolTip(QString::fromStdString(c.def.tooltip));
        // Decorations let mouse events through, and graphs report their own events once attached.
        if (c.def.kind != CtrlKind::Graph && c.def.kind != CtrlKind::Decoration)
            ControlEventFilter::install(panel.handle, c.def.id, w);
    }
    if (hasCaption(c.def.kind))
        c.caption = new QLabel(parent);
    if (c.def.kind == CtrlKind::ListBox)
        c.header = createListHeader(c, parent);
    // Items come before the value, since a ring's index selects among the combo's entries.
    showControlItems(c);
    showControlValue(c);
    showControlAttrs(c);
    if (w && (autoWidth || autoHeight)) {
        // The kind's own size once its label, items and value are in, so nothing is cut.
        const QSize hint = w->sizeHint();
        // At least 40 pixels wide; the height below is at least 16.
        if (autoWidth)
            c.def.width = std::max(hint.width(), 40);
        // A spin box's own size leaves no more room than its widest value needs, and a value
        // typed longer or a style with wider arrows cuts it: give numerics three digits more.
        // An open range would make the box as wide as the largest number a spin box can hold;
        // such boxes are sized for seven digits before the point, and a longer value scrolls.
        if (autoWidth && c.def.kind == CtrlKind::Numeric)
            c.def.width = std::max(numericWidthHint(*static_cast<QDoubleSpinBox*>(w)).width() +
                                       3 * w->fontMetrics().horizontalAdvance(QLatin1Char('0')),
                                   60);
        if (autoHeight)
            c.def.height = std::max(hint.height(), 16);
        // Placed again with the sizes just filled in.
        showControlAttrs(c);
    }
}

void showControlItems(Control& c) {
    switch (c.def.kind) {
    case CtrlKind::Ring:
        if (auto* combo = qobject_cast<QComboBox*>(c.widget.data())) {
            // Refilling the combo raises no activated or other signal.
            QSignalBlocker block(combo);
            combo->clear();
            for (const ListItem& item : c.items)
                combo->addItem(QString::fromStdString(item.label));
        }
        break;
    case CtrlKind::ListBox:
        showListItems(c);
        break;
    case CtrlKind::Table:
        showTableCells(c);
        break;
    case CtrlKind::Tab:
        showTabPage(c);
        break;
    default:
        break;
    }
}

void showControlValue(Control& c) {
    QWidget* w = c.widget.data();
    if (!w)
        return;
    // Blocking signals keeps a value set by code from raising value-changed or commit.
    QSignalBlocker block(w);
    switch (c.def.kind) {
    case CtrlKind::Numeric: {
        auto* spin = static_cast<QDoubleSpinBox*>(w);
        // An Int numeric shows no decimals; any other shows its precision, kept within 0..15.
        spin->setDecimals(c.def.type == ValueType::Int ? 0 : std::clamp(c.precision, 0, 15));
        // Range cut to ±1e15; setValue then clamps a stored value that lies outside it.
        spin->setRange(std::max(c.min, -kWidgetLimit), std::min(c.max, kWidgetLimit));
        spin->setValue(numberOf(c.value));
        break;
    }
    case CtrlKind::String:
        static_cast<QLineEdit*>(w)->setText(textOf(c.value));
        break;
    case CtrlKind::TextBox:
        static_cast<QPlainTextEdit*>(w)->setPlainText(textOf(c.value));
        break;
    case CtrlKind::TextMessage:
        static_cast<QLabel*>(w)->setText(textOf(c.value));
        break;
    case CtrlKind::Ring:
        static_cast<QComboBox*>(w)->setCurrentIndex(c.index);
        break;
    case CtrlKind::BinarySwitch:
    case CtrlKind::CheckBox:
        static_cast<QCheckBox*>(w)->setChecked(numberOf(c.value) != 0);
        if (c.def.kind == CtrlKind::BinarySwitch && c.label.empty())
            static_cast<QCheckBox*>(w)->setText(switchStateText(c));
        break;
    case CtrlKind::Led:
        w->setStyleSheet(QString("background:%1; border-radius:8px; border:1px solid #444;")
                             .arg(numberOf(c.value) != 0 ? "#20d020" : "#305030"));
        break;
    case CtrlKind::Slide: {
        auto* slider = static_cast<QSlider*>(w);
        auto [lo, hi] = shownRange(c);
        double f = slideFactor(c);
        // Range and value are scaled by slideFactor: min 0, max 10 and precision 1 give a slider
        // from 0 to 100.
        slider->setRange(static_cast<int>(std::lround(lo * f)), static_cast<int>(std::lround(hi * f)));
        slider->setValue(static_cast<int>(std::lround(numberOf(c.value) * f)));
        break;
    }
    case CtrlKind::ProgressBar: {
        auto [lo, hi] = shownRange(c);
        // Value 25 in 0..100 gives 0.25 and bar position 250; values outside the range pin to the
        // ends.
        double part = std::clamp((numberOf(c.value) - lo) / (hi - lo), 0.0, 1.0);
        static_cast<QProgressBar*>(w)->setValue(static_cast<int>(std::lround(part * 1000)));
        break;
    }
    case CtrlKind::ListBox:
        listWidgetSelect(c);
        break;
    case CtrlKind::Table:
    case CtrlKind::Tab:
        showControlItems(c);
        break;
    default:
        break;
    }
}

void showControlAttrs(Control& c) {
    if (c.timer) {
        // The interval is in seconds, at least a millisecond: 0.5 gives 500 ms, 0 gives 1 ms.
        c.timer->setInterval(static_cast<int>(std::lround(std::max(c.interval, 0.001) * 1000)));
        // Started only when not already running, because QTimer::start restarts a running timer
        // and re-applying attributes would reset its count.
        if (c.enabled && !c.timer->isActive())
            c.timer->start();
        if (!c.enabled)
            c.timer->stop();
    }
    QWidget* w = c.widget.data();
    // Stacked upward: with top 100, a 20-pixel header goes at 80 and a 16-pixel caption at 64; any
    // position below 0 is pinned to 0.
    int above = c.def.top; // the caption sits above the column headings, if any
    if (c.header) {
        above -= c.header->height();
        c.header->setGeometry(c.def.left, std::max(above, 0), c.def.width, c.header->height());
        c.header->setVisible(c.visible);
        c.header->setEnabled(!c.dimmed);
    }
    if (c.caption) {
        c.caption->setText(mnemonicText(c.label));
        // Sized to its text first, so its height is known before it is placed above.
        c.caption->adjustSize();
        int top = above - c.caption->height();
        c.caption->move(c.def.left, std::max(top, 0));
        // An empty label hides the caption.
        c.caption->setVisible(c.visible && !c.label.empty());
        c.caption->setEnabled(!c.dimmed);
    }
    if (!w)
        return;
    // Placed only after the caption and header, which take their positions from c.def.top.
    w->setGeometry(c.def.left, c.def.top, c.def.width, c.def.height);
    w->setVisible(c.visible);
    w->setEnabled(!c.dimmed);
    QString label = mnemonicText(c.label);
    if (c.def.kind == CtrlKind::BinarySwitch && c.label.empty())
        label = switchStateText(c);
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(label);
    // Screen readers name the control by its label, which for number boxes, strings, rings and
    // lists is a caption beside it rather than text of its own.
    w->setAccessibleName(QString::fromStdString(c.label).remove(QStringLiteral("__")));
    // An indicator shows its value but takes no input: spin boxes lose their arrows, edits become
    // read-only, and other kinds ignore the mouse and lose the focus. List boxes and tables are
    // left as they are.
    bool hot = !c.indicator;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        spin->setReadOnly(!hot);
        spin->setButtonSymbols(hot ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setReadOnly(!hot);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        text->setReadOnly(!hot);
    } else if (c.def.kind != CtrlKind::ListBox && c.def.kind != CtrlKind::Table) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents, !hot);
        if (!hot)
            w->setFocusPolicy(Qt::NoFocus);
    }
    // A color below 0 is unset, and only set colors change the palette; a background color also
    // turns on auto-fill so that it is drawn.
    if (c.textColor >= 0 || c.backColor >= 0) {
        QPalette palette = w->palette();
        if (c.textColor >= 0)
            for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(role, rgb(c.textColor));
        if (c.backColor >= 0) {
            for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
                palette.setColor(role, rgb(c.backColor));
            w->setAutoFillBackground(true);
        }
        w->setPalette(palette);
    }
}

} // namespace ui::detail
