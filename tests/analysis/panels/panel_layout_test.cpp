// Every panel of every resource, loaded at its default size: no control covers another, every
// control lies inside its panel, and every label, button text and column heading is whole.
#include "platform/ui/panel_store.h"
#include "platform/ui/panels.h"
#include "platform/ui/resources.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct PanelRef {
    std::string resource;
    int id = 0;
    std::string name;
};

void PrintTo(const PanelRef& ref, std::ostream* out) {
    *out << ref.resource << " " << ref.name;
}

// The run time's own test resource is laid out for its tests, not for people.
constexpr const char* kRunTimeTestResource = "uitest.uir";

std::vector<PanelRef> everyPanel() {
    std::vector<PanelRef> all;
    for (const std::string& file : ui::resourceFiles())
        if (const ui::ResourceDef* r = file == kRunTimeTestResource ? nullptr : ui::findResource(file))
            for (const ui::PanelDef& p : r->panels)
                all.push_back({file, p.id, p.name});
    return all;
}

struct Piece {
    QRect rect;
    std::string what;
    int control = 0;
    bool text = false; // a label or a text message: its text, not a box around it
};

// The least room, in pixels, between a label's text and the control beside it.
constexpr int kLabelGap = 3;

std::string describe(const QRect& r) {
    return "(" + std::to_string(r.left()) + "," + std::to_string(r.top()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height()) + ")";
}

// The rectangles a control takes on its panel: the widget, its caption and its column headings.
void collect(const ui::detail::Control& c, std::vector<Piece>& pieces) {
    const std::string name = c.def.name.empty() ? "control " + std::to_string(c.def.id) : c.def.name;
    if (c.widget && !c.widget->isHidden()) {
        QRect rect = c.widget->geometry();
        // A text message takes the room of its text (left-aligned), not its whole box.
        if (auto* label = qobject_cast<QLabel*>(c.widget.data()); label && !label->wordWrap())
            rect.setWidth(std::min(rect.width(), label->sizeHint().width()));
        pieces.push_back({rect, name, c.def.id, qobject_cast<QLabel*>(c.widget.data()) != nullptr});
    }
    if (c.caption && !c.caption->isHidden())
        pieces.push_back({c.caption->geometry(), name + " label", c.def.id, true});
    if (c.header && !c.header->isHidden())
        pieces.push_back({c.header->geometry(), name + " headings", c.def.id});
}

// Whether the control shows its text whole: buttons and check boxes their label, text
// messages their text, tables their column headings, list boxes their heading strip.
void expectTextFits(const ui::detail::Control& c) {
    QWidget* w = c.widget.data();
    if (!w || w->isHidden())
        return;
    const std::string name = c.def.name;
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        EXPECT_LE(box->sizeHint().width(), box->width())
            << name << " \"" << box->text().toStdString() << "\"";
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const QFontMetrics fm(button->font());
        const QString text = QString(button->text()).remove(QLatin1Char('&'));
        EXPECT_LE(fm.horizontalAdvance(text) + 6, button->width())
            << name << " \"" << text.toStdString() << "\"";
    } else if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap()) {
        EXPECT_LE(label->sizeHint().width(), label->width() + 1)
            << name << " \"" << label->text().toStdString() << "\"";
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        // The value shown whole beside the arrows (the line edit's margins are about 6 px).
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.buttonSymbols = spin->buttonSymbols();
        option.frame = spin->hasFrame();
        const QRect field =
            spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, spin);
        EXPECT_LE(spin->fontMetrics().horizontalAdvance(spin->text()) + 4, field.width())
            << name << " value \"" << spin->text().toStdString() << "\"";
    } else if (auto* table = qobject_cast<QTableView*>(w)) {
        const QFontMetrics fm(table->horizontalHeader()->font());
        for (int col = 0; col < table->model()->columnCount(); ++col) {
            const QString head = table->model()->headerData(col, Qt::Horizontal).toString();
            if (head.isEmpty() || table->isColumnHidden(col))
                continue;
            EXPECT_LE(fm.horizontalAdvance(head) + 8, table->columnWidth(col))
                << name << " heading \"" << head.toStdString() << "\"";
        }
    }
    if (c.header && !c.header->isHidden()) {
        // List headings: each whole inside the strip, no two running into each other.
        const auto headings = ui::detail::listHeadingLayout(c.def.columns, QFontMetrics(c.header->font()));
        for (std::size_t i = 0; i < headings.size(); ++i) {
            const std::string text = headings[i].lines.join(QLatin1Char(' ')).toStdString();
            EXPECT_GE(headings[i].text.left(), 0) << name << " heading \"" << text << "\"";
            EXPECT_LE(headings[i].text.right(), c.header->width()) << name << " heading \"" << text << "\"";
            EXPECT_LE(static_cast<int>(headings[i].lines.size()) *
                          QFontMetrics(c.header->font()).lineSpacing(),
                      c.header->height())
                << name << " heading \"" << text << "\"";
            if (i > 0 && !headings[i].lines.isEmpty() && !headings[i - 1].lines.isEmpty()) {
                EXPECT_LT(headings[i - 1].text.right(), headings[i].text.left())
                    << name << " headings \"" << headings[i - 1].lines.join(QLatin1Char(' ')).toStdString()
                    << "\" and \"" << text << "\" run into each other";
            }
        }
    }
}

class PanelLayout : public ::testing::TestWithParam<PanelRef> {};

TEST_P(PanelLayout, ControlsDoNotOverlapAndTextsAreWhole) {
    const PanelRef& ref = GetParam();
    const int handle = ui::loadPanel(0, ref.resource, ref.id);
    ASSERT_GT(handle, 0);
    ui::detail::Panel* panel = ui::detail::findPanel(handle);
    ASSERT_NE(panel, nullptr);
    const QRect inside(QPoint(0, 0), QSize(panel->def.width, panel->def.height));
    std::vector<Piece> pieces;
    for (const auto& [id, control] : panel->controls) {
        // Frames and boxes lie behind the controls they group; a graph hosts its own overlays.
        if (control->def.kind == ui::CtrlKind::Decoration)
            continue;
        collect(*control, pieces);
        expectTextFits(*control);
    }
    for (const Piece& p : pieces)
        EXPECT_TRUE(inside.contains(p.rect))
            << p.what << " " << describe(p.rect) << " leaves the panel " << describe(inside);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_FALSE(pieces[i].rect.intersects(pieces[j].rect))
                << pieces[i].what << " " << describe(pieces[i].rect) << " and " << pieces[j].what << " "
                << describe(pieces[j].rect) << " overlap";
    // A label needs a little room from the control beside it on its line, or its text runs on
    // into that control's label or value and reads as one.
    for (const Piece& a : pieces)
        for (const Piece& b : pieces)
            if (a.text && a.control != b.control && !a.rect.intersects(b.rect)) {
                EXPECT_FALSE(a.rect.adjusted(-kLabelGap, 0, kLabelGap, 0).intersects(b.rect))
                    << a.what << " " << describe(a.rect) << " touches " << b.what << " " << describe(b.rect);
            }
    ui::discardPanel(handle);
}

// A panel opens at its resource place measured from the main window's client area, below its
// menu bar: a negative place would put it over that menu bar. On the smallest desktop the
// program is laid out for (1280 x 1024, the main window's client area from y = 60), every panel
// fits wholly on the screen where its resource places it.
TEST_P(PanelLayout, OpensBelowTheMenuBarAndOnTheScreen) {
    const PanelRef& ref = GetParam();
    const ui::ResourceDef* resource = ui::findResource(ref.resource);
    ASSERT_NE(resource, nullptr);
    const auto def = std::find_if(resource->panels.begin(), resource->panels.end(),
                                  [&](const ui::PanelDef& p) { return p.id == ref.id; });
    ASSERT_NE(def, resource->panels.end());
    constexpr int kScreenWidth = 1280, kScreenHeight = 1024, kClientTop = 60;
    EXPECT_GE(def->top, 0) << "over the main window's menu bar";
    EXPECT_GE(def->left, 0) << "left of the screen";
    EXPECT_LE(def->left + def->width, kScreenWidth) << "past the screen's right edge";
    EXPECT_LE(kClientTop + def->top + def->height, kScreenHeight) << "past the screen's bottom";
}

std::string panelName(const ::testing::TestParamInfo<PanelRef>& info) {
    std::string name = info.param.resource + "_" + info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryResource, PanelLayout, ::testing::ValuesIn(everyPanel()), panelName);

} // namespace
