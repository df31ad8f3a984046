#pragma once
// A grid's model over rows that the program's state owns (library entries, catalog rows, cue
// entries, cue-list names). Cells are read from the rows when painted, never copied, so a grid
// of 100 000 rows costs only what is on screen. The state changes under the model; the grid
// then tells it how: reload() after a wholesale change, rowsAppended() after rows were added
// at the end (the adder), headerChanged() after a header text changed.

#include "text/TextSort.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace corvala::ui {

// The text of one field of a row, as a column's TextOf: fieldText<&LibraryEntry::title, ...>.
template <auto Field, typename Row> const std::string& fieldText(const Row& row) {
    return row.*Field;
}

template <typename Row> class TextRowsModel : public QAbstractTableModel {
  public:
    using TextOf = const std::string& (*)(const Row&);
    struct Column {
        std::function<QString()> header;
        TextOf text;
    };

    TextRowsModel(std::vector<Row>& rows, std::vector<Column> columns, QObject* parent = nullptr)
        : QAbstractTableModel(parent), rows_(rows), columns_(std::move(columns)),
          shown_(static_cast<int>(rows.size())) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : shown_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }

    // A row this gives a reason for is marked: red text, the reason as its tip.
    std::function<QString(const Row&)> markOf;

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size()) return {};
        if (role == Qt::DisplayRole)
            return QString::fromStdString(text(index.row(), index.column()));
        if ((role != Qt::ForegroundRole && role != Qt::ToolTipRole) || !markOf) return {};
        const QString reason = markOf(rows_[static_cast<std::size_t>(index.row())]);
        if (reason.isEmpty()) return {};
        if (role == Qt::ToolTipRole) return reason;
        return QColor(0xff, 0x6b, 0x6b);
    }

    // The marks changed: every row is painted again.
    void marksChanged() {
        if (shown_ > 0) emit dataChanged(index(0, 0), index(shown_ - 1, columnCount() - 1));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // The tip shows a header text the column is too narrow for (the catalog's totals).
        const bool shown = role == Qt::DisplayRole || role == Qt::ToolTipRole;
        if (orientation != Qt::Horizontal || !shown || section < 0 || section >= columnCount())
            return {};
        return columns_[static_cast<std::size_t>(section)].header();
    }

    const std::string& text(int row, int column) const {
        return columns_[static_cast<std::size_t>(column)].text(
            rows_[static_cast<std::size_t>(row)]);
    }

    // The rows no longer match what the grid shows.
    bool stale() const { return shown_ != static_cast<int>(rows_.size()); }

    void reload() {
        beginResetModel();
        shown_ = static_cast<int>(rows_.size());
        endResetModel();
    }

    void rowsAppended() {
        const int count = static_cast<int>(rows_.size());
        if (count <= shown_) {
            if (count < shown_) reload();
            return;
        }
        beginInsertRows({}, shown_, count - 1);
        shown_ = count;
        endInsertRows();
    }

    void headerChanged() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

    // Reorders the rows themselves, so the next save writes them in this order.
    void sortByColumn(int column, bool ascending) {
        if (column < 0 || column >= columnCount()) return;
        const TextOf textOf = columns_[static_cast<std::size_t>(column)].text;
        beginResetModel();
        text::sortRowsByText(rows_, textOf, ascending);
        shown_ = static_cast<int>(rows_.size());
        endResetModel();
    }

  private:
    std::vector<Row>& rows_;
    std::vector<Column> columns_;
    int shown_;
};

} // namespace corvala::ui
