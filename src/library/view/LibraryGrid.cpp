/*
 * Implements the library list's table view. A press remembers the selection for a later double
 * click. A Shift + left press starts a drag whose only content is the library-rows MIME type.
 * Enter and Delete go to the hooks with the current row. Every row handed out is 1-based, the
 * model's 0-based row plus one, with 0 meaning none.
 */
#include "library/view/LibraryGrid.h"

#include "ui/GridStyle.h"

#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

namespace corvala::library {

namespace {

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

LibraryGrid::LibraryGrid(QWidget* parent) : QTableView(parent) {
    ui::setUpGrid(*this);
    // Contiguous selection keeps the selection in one range, so a drag or a double click copies
    // consecutive songs.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setDragEnabled(false); // the Shift-drag below is the only drag
}

// Each range is turned into 1-based rows, then sorted and made unique in case ranges overlap or
// come in any order. For example, model ranges 4–5 and 2–3 give 3, 4, 5, 6.
std::vector<int> LibraryGrid::selectedEntryRows() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row + 1);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int LibraryGrid::currentEntryRow() const {
    // 0 stands for no current row.
    return currentIndex().isValid() ? currentIndex().row() + 1 : 0;
}

void LibraryGrid::mousePressEvent(QMouseEvent* event) {
    // A right press never reaches the base class, so the selection stays as it is.
    if (event->button() == Qt::RightButton) return;
    // A Shift + left press also bypasses the base class: it drags instead of extending the
    // selection.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
        dragSelection(event->position().toPoint());
        return;
    }
    // Recorded before the base class handles the press and replaces the selection.
    beforePress_ = selectionModel()->selection();
    QTableView::mousePressEvent(event);
}

void LibraryGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex clicked = indexAt(event->position().toPoint());
    // A double click inside the earlier selection restores all of it, so every selected row is
    // copied. Outside it, the row the first press selected stays selected.
    if (clicked.isValid() && beforePress_.contains(clicked)) {
        selectionModel()->select(beforePress_, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
    }
    // The hook runs on any left double click, even one on empty space.
    if (doubleClickedSelection) doubleClickedSelection();
}

void LibraryGrid::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Ctrl+Enter and Ctrl+Delete fall through to the table's own key handling.
    if (isEnter(event->key()) && !ctrl && enterPressed) {
        enterPressed(currentEntryRow());
        return;
    }
    if (event->key() == Qt::Key_Delete && !ctrl && deletePressed) {
        deletePressed(currentEntryRow());
        return;
    }
    QTableView::keyPressEvent(event);
}

// A press on a song outside the selection drags that song alone.
void LibraryGrid::dragSelection(const QPoint& at) {
    const QModelIndex pressed = indexAt(at);
    // The empty index is the root parent, so this asks whether the pressed row is selected at the
    // model's top level.
    if (pressed.isValid() && !selectionModel()->isRowSelected(pressed.row(), {})) {
        selectionModel()->setCurrentIndex(pressed, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    }
    // There is nothing to drag when the press missed every row and nothing was selected.
    if (!selectionModel()->hasSelection()) return;
    auto* mime = new QMimeData;
    // The payload is empty; only the MIME type identifies the drop.
    mime->setData(ui::kLibraryRowsMime, QByteArray());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // exec blocks until the drop is done or cancelled.
    drag->exec(Qt::CopyAction);
}

} // namespace corvala::library
