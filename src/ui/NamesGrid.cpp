/*
 * A single-selection names grid whose keys go first to keyTaken. If that hook is unset or declines
 * the key, the table handles it and then afterKey runs.
 */
#include "ui/NamesGrid.h"

#include "ui/GridStyle.h"

#include <QKeyEvent>

namespace corvala::ui {

NamesGrid::NamesGrid(QWidget* parent) : QTableView(parent) {
    setUpGrid(*this);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Adds one to the zero-based model row, so the first row gives 1 and an invalid current index
// gives 0.
int NamesGrid::currentEntryRow() const {
    return currentIndex().isValid() ? currentIndex().row() + 1 : 0;
}

void NamesGrid::keyPressEvent(QKeyEvent* event) {
    // A taken key also skips afterKey.
    if (keyTaken && keyTaken(*event)) return;
    QTableView::keyPressEvent(event);
    if (afterKey) afterKey();
}

} // namespace corvala::ui
