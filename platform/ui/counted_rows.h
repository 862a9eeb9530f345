// The row count an item model has told its views of. The models of the list and table controls
// read their rows straight from the control, whose rows change before the view is told; the
// count the view knows is kept here and changes only between the notices.
#pragma once

#include <QModelIndex>

namespace ui::detail {

template <class Model> class CountedRows : public Model {
public:
    using Model::Model;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : rows_;
    }
    // Rows [row, row + count) went in, or came out.
    void inserted(int row, int count) {
        this->beginInsertRows(QModelIndex(), row, row + count - 1);
        rows_ += count;
        this->endInsertRows();
    }
    void removed(int row, int count) {
        this->beginRemoveRows(QModelIndex(), row, row + count - 1);
        rows_ -= count;
        this->endRemoveRows();
    }

protected:
    int rows_ = 0;
};

} // namespace ui::detail
