// The list-box widget: rows whose labels carry column escapes, or rows of fields under column
// headings, are painted as columns, while the item keeps the raw label. Check marks, selection
// and double clicks raise events.
#include "platform/ui/counted_rows.h"
#include "platform/ui/events.h"
#include "platform/ui/list_label.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panels.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>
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
// up to 32,767 characters) is shown by its start and an ellipsis, so that the view neither
// copies nor measures the whole text; the item keeps the label whole.
constexpr std::size_t kShownLabelBytes = 4096;

QString shownText(const std::string& text) {
    if (text.size() <= kShownLabelBytes)
        return QString::fromStdString(text);
    std::size_t cut = kShownLabelBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a character
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(cut)) + QChar(0x2026);
}

// The rows of a list box as its view reads them: straight from the control's items, so a long
// list costs no widget item per row and goes in with one notice to the view. The model keeps
// the row count the view has been told of, so the items may change before the notice.
class ListModel : public CountedRows<QAbstractListModel> {
public:
    ListModel(int panel, int control, QObject* parent)
        : CountedRows<QAbstractListModel>(parent), panel_(panel), control_(control) {
        if (const Control* c = findControl(panel, control))
            rows_ = static_cast<int>(c->items.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const Control* c = findControl(panel_, control_);
        if (!c || !index.isValid() || index.row() >= static_cast<int>(c->items.size()))
            return {};
        const ListItem& item = c->items[static_cast<std::size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return shownText(item.label);
        case Qt::CheckStateRole:
            return c->checkMode ? QVariant(item.checked ? Qt::Checked : Qt::Unchecked) : QVariant();
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole:
            // Screen readers and the tool tip read the row's columns as shown, not the raw
            // escapes of its label.
            return shownText(plainText(*c, item.label));
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const Control* c = findControl(panel_, control_);
        Qt::ItemFlags f = QAbstractListModel::flags(index);
        if (c && c->checkMode)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    // A check mark the user set or cleared.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        Control* c = findControl(panel_, control_);
        if (role != Qt::CheckStateRole || !c || !index.isValid() ||
            index.row() >= static_cast<int>(c->items.size()))
            return false;
        const bool checked = value.toInt() == Qt::Checked;
        ListItem& item = c->items[static_cast<std::size_t>(index.row())];
        if (item.checked == checked)
            return true;
        item.checked = checked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        const int panel = panel_, control = control_;
        fireCtrl(panel, control, EVENT_VAL_CHANGED);
        fireCtrl(panel, control, EVENT_COMMIT);
        return true;
    }

    void changed(int row) {
        if (row >= 0 && row < rows_)
            emit dataChanged(index(row), index(row));
    }
    void reset(int rows) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }

private:
    static std::string plainText(const Control& c, const std::string& label) {
        const std::vector<LabelColumn> columns = listRowColumns(c, label);
        std::string plain = columns.empty() ? label : std::string();
        for (const auto& column : columns)
            plain += (plain.empty() ? "" : "  ") + column.text;
        return plain;
    }

    int panel_, control_;
};

QListView* viewOf(const Control& c) {
    return qobject_cast<QListView*>(c.widget.data());
}

ListModel* modelOf(const Control& c) {
    QListView* view = viewOf(c);
    return view ? static_cast<ListModel*>(view->model()) : nullptr;
}

// The selected item as the control holds it, without raising an event.
void showCurrentRow(const Control& c) {
    QListView* view = viewOf(c);
    if (!view)
        return;
    QSignalBlocker block(view->selectionModel());
    const QModelIndex current = c.index >= 0 ? view->model()->index(c.index, 0) : QModelIndex();
    view->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
}

} // namespace

void showListItems(Control& c) {
    if (ListModel* model = modelOf(c)) {
        {
            // The view's own idea of the current row is not the control's: no event.
            QSignalBlocker block(viewOf(c)->selectionModel());
            model->reset(static_cast<int>(c.items.size()));
        }
        showCurrentRow(c);
    }
}

QWidget* createListBox(Panel& panel, Control& c, QWidget* parent) {
    auto* list = new QListView(parent);
    list->setModel(new ListModel(panel.handle, c.def.id, list));
    list->setItemDelegate(new ColumnDelegate(panel.handle, c.def.id, list));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are one line each: the view lays out a long list without measuring every row.
    list->setUniformItemSizes(true);
    int handle = panel.handle, id = c.def.id;
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, list,
                     [handle, id](const QModelIndex& current, const QModelIndex&) {
                         Control* ctrl = findControl(handle, id);
                         const int row = current.row();
                         if (!ctrl || row < 0 || row >= static_cast<int>(ctrl->items.size()))
                             return;
                         ctrl->index = row;
                         fireCtrl(handle, id, EVENT_VAL_CHANGED);
                     });
    QObject::connect(list, &QListView::activated, list,
                     [handle, id](const QModelIndex&) { fireCtrl(handle, id, EVENT_COMMIT); });
    return list;
}

} // namespace ui::detail

namespace ui::detail {

// Incremental updates: the view is told which rows changed, so filling a long list stays linear.
void listWidgetInsert(Control& c, int row, int count) {
    if (ListModel* model = modelOf(c)) {
        {
            QSignalBlocker block(viewOf(c)->selectionModel());
            model->inserted(row, count);
        }
        showCurrentRow(c);
    }
}

void listWidgetRemove(Control& c, int row, int count) {
    if (ListModel* model = modelOf(c)) {
        {
            // The view moves its current row off removed rows on its own: no event.
            QSignalBlocker block(viewOf(c)->selectionModel());
            model->removed(row, count);
        }
        showCurrentRow(c);
    }
}

void listWidgetUpdate(Control& c, int row) {
    if (ListModel* model = modelOf(c))
        model->changed(row);
}

} // namespace ui::detail

namespace ui::detail {
void listWidgetSelect(Control& c) {
    showCurrentRow(c);
}
} // namespace ui::detail
