/*
 * Turns Qt mouse, key and drag events on the cue table into cue actions, then calls changed so the
 * owner redraws. A press that picks the target deck is remembered in targetPress_, so its release
 * does nothing more. Other left presses and releases go to pressEntry and releaseEntry with the
 * 1-based entry under the pointer. A drop from the library hands its insertion row to
 * libraryDropped and then ends the click the way a release would.
 */
#include "cue/view/CueGrid.h"

#include "cue/view/CueActions.h"
#include "program/Program.h"
#include "ui/GridStyle.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace corvala::cue {

namespace {

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool fromLibrary(const QMimeData* mime) {
    return mime && mime->hasFormat(ui::kLibraryRowsMime);
}

} // namespace

CueGrid::CueGrid(program::Program& context, QWidget* parent)
    : QTableView(parent), context_(context) {
    ui::setUpGrid(*this);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
}

int CueGrid::entryRowAt(const QPoint& at) const {
    const int row = rowAt(at.y());
    // rowAt gives -1 below the last row, so empty space is 0; a click on view row 2 is entry 3.
    return row < 0 ? 0 : row + 1;
}

bool CueGrid::switchesTarget(const QMouseEvent& event) const {
    return event.button() == Qt::RightButton ||
           (event.button() == Qt::LeftButton && (event.modifiers() & Qt::ControlModifier));
}

void CueGrid::notify() {
    if (changed) changed();
}

void CueGrid::mousePressEvent(QMouseEvent* event) {
    targetPress_ = switchesTarget(*event);
    if (targetPress_) {
        switchTarget(context_);
        notify();
        return;
    }
    // Under the guard the press skips the base handler as well, so Qt's own selection does not
    // move either.
    if (event->button() != Qt::LeftButton || context_.cue.clickGuard) return;
    pressEntry(context_, entryRowAt(event->position().toPoint()),
               event->modifiers() & Qt::ShiftModifier);
    QTableView::mousePressEvent(event);
}

void CueGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    // The release of a target press, or of any button but the left, only clears the flag, so it
    // neither loads nor ends a move.
    if (event->button() != Qt::LeftButton || targetPress_) {
        targetPress_ = false;
        return;
    }
    releaseEntry(context_, entryRowAt(event->position().toPoint()));
    notify();
}

// Qt sends the second press of a double click here, so a quick second target click still
// switches the target.
void CueGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (switchesTarget(*event)) {
        mousePressEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton || context_.cue.clickGuard) return;
    doubleClickEntry(context_, entryRowAt(event->position().toPoint()));
    notify();
}

void CueGrid::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // Left picks deck 1 and Right deck 2; chooseTarget refuses a playing deck, and notify runs
        // either way.
        chooseTarget(context_, event->key() == Qt::Key_Left ? 1 : 2);
    } else if (isEnter(event->key()) && !ctrl) {
        enterEntry(context_);
    } else if (event->key() == Qt::Key_Delete && !ctrl) {
        removeSelectedCueEntry(context_);
    } else {
        // Other keys, such as Up and Down, keep the table's own handling and skip notify.
        QTableView::keyPressEvent(event);
        return;
    }
    notify();
}

void CueGrid::dragEnterEvent(QDragEnterEvent* event) {
    if (fromLibrary(event->mimeData())) event->acceptProposedAction();
}

void CueGrid::dragMoveEvent(QDragMoveEvent* event) {
    if (fromLibrary(event->mimeData())) event->acceptProposedAction();
}

// Songs land after the entry under the drop point, or at the end below the last one.
void CueGrid::dropEvent(QDropEvent* event) {
    if (!fromLibrary(event->mimeData())) return;
    event->acceptProposedAction();
    const int under = entryRowAt(event->position().toPoint());
    const int count = static_cast<int>(context_.cue.list.entries.size());
    // With nothing under the drop point the songs go after the last entry: in a list of 5 entries,
    // 5 is passed.
    if (libraryDropped) libraryDropped(under == 0 ? count : under);
    releaseEntry(context_, 0); // the drop is the mouse's release in the cue view
    notify();
}

} // namespace corvala::cue
