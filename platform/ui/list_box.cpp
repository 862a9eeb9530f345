// The list-box widget: rows whose labels carry column escapes, or rows of fields under column
// headings, are painted as columns, while the item keeps the raw label. Check marks, selection
// and double clicks raise events.
#include "platform/ui/events.h"
#include "platform/ui/list_label.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panels.h"

#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace ui::detail {

namespace {

class ColumnDelegate : public QStyledItemDelegate {
public:
    ColumnDelegate(int panel, int control, QObject* parent)
        : QStyledItemDelegate(parent), panel_(panel), control_(control) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const Control* control = findControl(panel_, control_);
        const std::vector<LabelColumn> columns =
            control ? listRowColumns(*control, index.data(Qt::DisplayRole).toString().toStdString())
                    : std::vector<LabelColumn>();
        if (columns.empty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Let the style draw the background and check mark, then the columns on top.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        QRect textRect =
            style ? style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget) : option.rect;
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                             : QPalette::Text));
        for (std::size_t i = 0; i < columns.size(); ++i) {
            int start = option.rect.left() + columns[i].pixel;
            int end = columns[i].end >= 0      ? option.rect.left() + columns[i].end
                      : i + 1 < columns.size() ? option.rect.left() + columns[i + 1].pixel
                                               : option.rect.right();
            start = std::max(start, textRect.left());
            QRect cell(start, option.rect.top(), std::max(end - start, 0), option.rect.height());
            int align = columns[i].align == 'c'   ? Qt::AlignHCenter
                        : columns[i].align == 'r' ? Qt::AlignRight
                                                  : Qt::AlignLeft;
            // A text wider than its column is shortened with an ellipsis rather than written over
            // its neighbours; the row's tool tip shows it whole.
            const QString text = opt.fontMetrics.elidedText(QString::fromStdString(columns[i].text),
                                                            Qt::ElideMiddle, cell.width());
            painter->drawText(cell, align | Qt::AlignVCenter, text);
        }
        painter->restore();
    }

private:
    int panel_, control_;
};

// Column headings laid side by side over their columns (listHeadingLayout).
class ListHeader : public QWidget {
public:
    ListHeader(std::vector<ColumnDef> columns, QWidget* parent)
        : QWidget(parent), columns_(std::move(columns)) {
        int lines = 1;
        for (const ListHeading& h : listHeadingLayout(columns_, fontMetrics()))
            lines = std::max(lines, static_cast<int>(h.lines.size()));
        setFixedHeight(lines * fontMetrics().lineSpacing() + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (const ListHeading& h : listHeadingLayout(columns_, fontMetrics()))
            painter.drawText(QRect(h.text.left(), 0, h.text.width(), height()),
                             Qt::AlignHCenter | Qt::AlignVCenter, h.lines.join(QLatin1Char('\n')));
    }

private:
    std::vector<ColumnDef> columns_;
};

} // namespace

std::vector<ListHeading> listHeadingLayout(const std::vector<ColumnDef>& columns,
                                           const QFontMetrics& metrics) {
    std::vector<ListHeading> headings;
    int x = 0;
    for (const ColumnDef& column : columns) {
        ListHeading h;
        // Words go on one line while they fit the column; a heading wider than its column breaks
        // between words, and a word wider than the column stands over the column's centre.
        const QStringList words =
            QString::fromStdString(column.label).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        int widest = 0;
        for (const QString& word : words) {
            const QString joined = h.lines.isEmpty() ? word : h.lines.back() + QLatin1Char(' ') + word;
            if (!h.lines.isEmpty() && metrics.horizontalAdvance(joined) <= column.width)
                h.lines.back() = joined;
            else
                h.lines.push_back(word);
            widest = std::max(widest, metrics.horizontalAdvance(h.lines.back()));
        }
        const int centre = x + column.width / 2;
        h.text = QRect(centre - (widest + 1) / 2, 0, widest,
                       metrics.lineSpacing() * std::max<int>(h.lines.size(), 1));
        headings.push_back(h);
        x += column.width;
    }
    return headings;
}

std::vector<LabelColumn> listRowColumns(const Control& c, const std::string& label) {
    if (label.find(kColumnEscape) != std::string::npos) {
        std::vector<LabelColumn> columns = parseLabelColumns(label);
        // The last column ends with the heading column it starts under: centred or right-aligned
        // text then stands under its heading, not in the middle of the rest of the row.
        if (!columns.empty() && columns.back().end < 0) {
            int x = 0;
            for (const ColumnDef& heading : c.def.columns) {
                if (columns.back().pixel >= x && columns.back().pixel < x + heading.width) {
                    columns.back().end = x + heading.width;
                    break;
                }
                x += heading.width;
            }
        }
        return columns;
    }
    if (c.def.fieldSeparator == 0 || c.def.columns.size() < (c.checkMode ? 2u : 1u))
        return {};
    std::vector<int> edges;
    int x = 0;
    for (std::size_t i = 0; i < c.def.columns.size(); ++i) {
        if (i > 0 || !c.checkMode)
            edges.push_back(x);
        x += c.def.columns[i].width;
    }
    edges.push_back(x);
    return fieldColumns(label, c.def.fieldSeparator, edges);
}

QWidget* createListHeader(const Control& c, QWidget* parent) {
    if (c.def.columns.empty())
        return nullptr;
    return new ListHeader(c.def.columns, parent);
}

namespace {

// What a row shows of its label: a label longer than any list is wide (a worksheet's cell holds
// up to 32,767 characters) is shown by its start and an ellipsis, so that the widget neither
// keeps nor measures the whole text; the item keeps the label whole.
constexpr std::size_t kShownLabelBytes = 4096;

QString shownText(const std::string& text) {
    if (text.size() <= kShownLabelBytes)
        return QString::fromStdString(text);
    std::size_t cut = kShownLabelBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a character
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(cut)) + QChar(0x2026);
}

} // namespace

QListWidgetItem* makeListWidgetItem(const Control& c, const ListItem& item) {
    auto* row = new QListWidgetItem(shownText(item.label));
    if (c.checkMode) {
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(item.checked ? Qt::Checked : Qt::Unchecked);
    } else {
        row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
    }
    const std::vector<LabelColumn> columns = listRowColumns(c, item.label);
    std::string plain = columns.empty() ? item.label : std::string();
    for (const auto& column : columns)
        plain += (plain.empty() ? "" : "  ") + column.text;
    const QString shown = shownText(plain);
    row->setToolTip(shown);
    // Screen readers read the row's columns as shown, not the raw escapes of its label.
    row->setData(Qt::AccessibleTextRole, shown);
    return row;
}

void showListItems(Control& c) {
    auto* list = qobject_cast<QListWidget*>(c.widget.data());
    if (!list)
        return;
    QSignalBlocker block(list);
    list->clear();
    for (const ListItem& item : c.items)
        list->addItem(makeListWidgetItem(c, item));
    list->setCurrentRow(c.index);
}

QWidget* createListBox(Panel& panel, Control& c, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setItemDelegate(new ColumnDelegate(panel.handle, c.def.id, list));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    int handle = panel.handle, id = c.def.id;
    QObject::connect(list, &QListWidget::currentRowChanged, list, [handle, id](int row) {
        Control* ctrl = findControl(handle, id);
        if (!ctrl || row < 0 || row >= static_cast<int>(ctrl->items.size()))
            return;
        ctrl->index = row;
        fireCtrl(handle, id, EVENT_VAL_CHANGED);
    });
    QObject::connect(list, &QListWidget::itemChanged, list, [handle, id, list](QListWidgetItem* item) {
        Control* ctrl = findControl(handle, id);
        int row = list->row(item);
        if (!ctrl || row < 0 || row >= static_cast<int>(ctrl->items.size()))
            return;
        bool checked = item->checkState() == Qt::Checked;
        if (ctrl->items[row].checked == checked)
            return;
        ctrl->items[row].checked = checked;
        fireCtrl(handle, id, EVENT_VAL_CHANGED);
        fireCtrl(handle, id, EVENT_COMMIT);
    });
    QObject::connect(list, &QListWidget::itemActivated, list,
                     [handle, id](QListWidgetItem*) { fireCtrl(handle, id, EVENT_COMMIT); });
    return list;
}

} // namespace ui::detail

namespace ui::detail {

// Incremental updates, so filling a long list stays linear.
void listWidgetInsert(Control& c, int row) {
    auto* list = qobject_cast<QListWidget*>(c.widget.data());
    if (!list)
        return;
    QSignalBlocker block(list);
    list->insertItem(row, makeListWidgetItem(c, c.items[row]));
    list->setCurrentRow(c.index);
}

void listWidgetRemove(Control& c, int row, int count) {
    auto* list = qobject_cast<QListWidget*>(c.widget.data());
    if (!list)
        return;
    QSignalBlocker block(list);
    for (int i = 0; i < count; ++i)
        delete list->takeItem(row);
    list->setCurrentRow(c.index);
}

void listWidgetUpdate(Control& c, int row) {
    auto* list = qobject_cast<QListWidget*>(c.widget.data());
    if (!list || !list->item(row))
        return;
    QSignalBlocker block(list);
    delete list->takeItem(row);
    list->insertItem(row, makeListWidgetItem(c, c.items[row]));
    list->setCurrentRow(c.index);
}

} // namespace ui::detail

namespace ui::detail {
void listWidgetSelect(Control& c) {
    auto* list = qobject_cast<QListWidget*>(c.widget.data());
    if (!list)
        return;
    QSignalBlocker block(list);
    list->setCurrentRow(c.index);
}
} // namespace ui::detail
