/*
 * Builds a floating framed panel holding a text field, a choice between all lists and the selected
 * list, and Search and Cancel buttons, and keeps it hidden until open() places it at a point with
 * the text focused. search() writes the text and the choice into the shared library state, then
 * asks searchLibraryLists to run on that state. Only when that call succeeds does the panel hide
 * and the searched callback fire; Cancel just hides it and leaves the library state as it was.
 */
#include "library/view/SearchPanel.h"

#include "library/view/LibraryCommands.h"
#include "program/Program.h"
#include "ui/GridStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvala::library {

SearchPanel::SearchPanel(program::Program& context, QWidget* parent)
    : QFrame(parent), context_(context) {
    setObjectName("Panelsearch");
    setStyleSheet("#Panelsearch { background: #171a20; border: 1px solid #3a404b;"
                  " border-radius: 6px; }"
                  "QLabel, QRadioButton { color: #cfd4dc; }"
                  "QLineEdit { background: #0f1115; color: #e4e8ee; border: 1px solid #2a2e36;"
                  " padding: 2px 4px; }");
    // The width is fixed here; adjustSize below then sets only the height from the layout.
    setFixedWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(new QLabel("Find everything about :", this));
    text_ = new QLineEdit(this);
    text_->setObjectName("Editsearch");
    // Enter in the text field runs the same search as the Search button.
    connect(text_, &QLineEdit::returnPressed, this, &SearchPanel::search);
    layout->addWidget(text_);
    // Both radio buttons have this panel as parent, so Qt's auto-exclusivity lets only one of them
    // be checked.
    allLists_ = new QRadioButton("Search in all lists", this);
    selectedList_ = new QRadioButton("Search in selected list", this);
    layout->addWidget(allLists_);
    layout->addWidget(selectedList_);
    auto* buttons = new QHBoxLayout;
    auto* run = ui::commandButton("Search", {}, this);
    auto* cancel = ui::commandButton("Cancel", {}, this);
    connect(run, &QPushButton::clicked, this, &SearchPanel::search);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    buttons->addWidget(run);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    adjustSize();
    // The panel starts hidden; open() is the only place that shows it.
    hide();
}

void SearchPanel::open(const QPoint& at) {
    LibraryState& library = context_.library;
    // When the open list is itself a search result, the choice is forced to all lists and stored
    // back into the library state.
    if (library.list.kind == ListKind::SearchResult) library.searchAllLists = true;
    (library.searchAllLists ? allLists_ : selectedList_)->setChecked(true);
    move(at);
    show();
    raise();
    text_->setFocus();
}

void SearchPanel::search() {
    LibraryState& library = context_.library;
    library.searchText = text_->text().toStdString();
    library.searchAllLists = allLists_->isChecked();
    // On failure the panel stays open with its text and choice, so the user can change them and
    // try again.
    if (!searchLibraryLists(context_)) return;
    hide();
    // searched may be left unset, so it is checked before the call.
    if (searched) searched();
}

} // namespace corvala::library
