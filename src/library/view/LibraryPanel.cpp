/*
 * Builds and drives the library panel. It holds a command row, the names grid beside the list
 * grid, and add, search and checking panels that are made on first use as children of the window.
 * Commands change the Program's library state through the LibraryCommands functions or an AddRun.
 * The panel then calls reload, which rebuilds both models and remembers what it showed, or
 * refresh, which compares the state with those remembered values and redraws only what changed.
 * The selected catalog row is 1-based, and showSelectedName redraws the names selection from it.
 */
#include "library/view/LibraryPanel.h"

#include "deck/DeckTicker.h"
#include "library/view/AddPanel.h"
#include "library/view/AddRun.h"
#include "library/view/LibraryCommands.h"
#include "library/view/LibraryGrid.h"
#include "library/view/SearchPanel.h"
#include "program/Program.h"
#include "ui/ColouredRows.h"
#include "ui/GridStyle.h"
#include "ui/NamesGrid.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace corvala::library {

namespace {

// openFolderDialog stops the heartbeat, and the watchdog comes back this many milliseconds after
// the add panel opens.
constexpr int kDisplayResumeMs = 500;
constexpr int kNamesWidth = 250;

bool shiftHeld() {
    return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
}

// The three totals shown as headers, joined so that one comparison tells refresh whether the
// header row changed.
std::string totalsText(const ListCatalog& catalog) {
    const ListCatalogEntry& h = catalog.header;
    return h.name + ";" + h.titleCount + ";" + h.timeText;
}

} // namespace

LibraryPanel::LibraryPanel(program::Program& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName("Panellib");
    namesModel_ = makeCatalogModel(context.library.catalog, this);
    // The list model gets the missing-paths set so that rows the cue copy rejected are marked;
    // refresh tells it when the set changes.
    listModel_ = makeLibraryListModel(context.library.list, this, &context.library.missingPaths);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(makeCommands());
    auto* grids = new QSplitter(Qt::Horizontal, this);
    grids->setChildrenCollapsible(false);
    grids->setHandleWidth(6);
    names_ = new ui::NamesGrid(grids);
    list_ = new LibraryGrid(grids);
    setUpNames();
    setUpList();
    for (QTableView* grid : {static_cast<QTableView*>(names_), static_cast<QTableView*>(list_)})
        ui::colourRows(*grid, [&context] { return context::gridColoursOn(context.settings); });
    grids->addWidget(names_);
    grids->addWidget(list_);
    grids->setStretchFactor(1, 1);
    // The list starts at three times the names' width and takes all the extra width through
    // stretch factor 1.
    grids->setSizes({kNamesWidth, 3 * kNamesWidth});
    layout->addWidget(grids, 1);
    // The folder chooser is a replaceable hook; openFolderDialog treats an empty result as a
    // cancel.
    chooseFolder = [this] {
        return QFileDialog::getExistingDirectory(window(), "Select a music-directory");
    };
    // The hooks fill Hooks in member order: the checking panel, the caption, appended rows, a full
    // reload, a yes to the closing question, and the end of the run.
    addRun_ = std::make_unique<AddRun>(
        context,
        AddRun::Hooks{
            [this](bool shown) { showChecking(shown); },
            [this](const std::string& item) { showChecked(item); },
            [this] {
                // Appended rows are announced without a full reload, and the view follows the
                // newest entry.
                listModel_->rowsAppended();
                list_->scrollToBottom();
            },
            [this] { reload(); },
            [this](bool addToCurrentList) { addToCurrentList ? startAddToList() : startNewList(); },
            [this] { addRunEnded(); },
        });
    displayResume_ = context.clock.makeTimer(kDisplayResumeMs, true,
                                             [this] { context_.heartbeat.enableWatchdog(); });
    // The first reload fills both grids and selects the open list's name.
    reload();
}

LibraryPanel::~LibraryPanel() = default;

QWidget* LibraryPanel::makeCommands() {
    commands_ = new QWidget(this);
    auto* row = new QHBoxLayout(commands_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto add = [&](const char* text, const char* hint, const char* name, auto action) {
        QPushButton* button = ui::commandButton(text, hint, commands_);
        button->setObjectName(name);
        // With this as the context object, each connection ends when the panel is destroyed.
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
    };
    add("new", "Create a list from a music folder", "lnewlist", [this] { startNewList(); });
    add("add", "Add a music folder to the list", "laddlist", [this] { startAddToList(); });
    // run calls the command and then rebuilds both grids.
    add("save", "Save list", "lsavelist", [this] { run(saveLibraryList); });
    add("del", "Delete list", "ldellist", [this] { run(deleteLibraryList); });
    add("del all", "Delete all library lists", "ldelall", [this] { run(deleteAllLibraryLists); });
    add("infos", "Show infos of all your lists", "linfos", [this] {
        showLibraryStatistics(context_);
        // infos changes only the catalog header's time total, so refresh is enough.
        refresh();
    });
    add("search", "Search tunes into all or selected list", "lsearch", [this] {
        if (libraryCommandsAllowed(context_))
            searchPanel().open(mapTo(window(), QPoint(0, commands_->height() + 4)));
    });
    row->addStretch(1);
    add("all>cue", "Copy the whole list into the cue list", "lalltocue", [this] {
        if (allToCue) allToCue();
    });
    return commands_;
}

void LibraryPanel::setUpNames() {
    names_->setObjectName("StringGridlibname");
    names_->setModel(namesModel_);
    names_->setMinimumWidth(120);
    // Columns are addressed through CatalogColumn, which has to match the column order in
    // makeCatalogModel.
    names_->setColumnHidden(kExtensionColumn, true);
    names_->setColumnHidden(kSecondsColumn, true);
    names_->setColumnWidth(kNameColumn, 84);
    names_->setColumnWidth(kCountColumn, 98);
    names_->horizontalHeader()->setStretchLastSection(false);
    // The time column, not the hidden last one, takes the remaining width.
    names_->horizontalHeader()->setSectionResizeMode(kTimeColumn, QHeaderView::Stretch);
    connect(names_, &QTableView::clicked, this, &LibraryPanel::openClickedList);
    connect(names_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &LibraryPanel::sortNames);
    // Returns true when the panel took the key. Delete without Ctrl deletes the selected list, but
    // only while the open list has entries; any other key goes back to the grid.
    names_->keyTaken = [this](const QKeyEvent& key) {
        if (key.key() != Qt::Key_Delete || (key.modifiers() & Qt::ControlModifier) ||
            context_.library.list.entries.empty())
            return false;
        run(deleteLibraryList);
        return true;
    };
    // Moving through the names opens each list, as a click would: a selected name that is not
    // the list shown would make "save" write the shown songs over another list's file.
    names_->afterKey = [this] {
        const int row = names_->currentEntryRow();
        if (row != context_.library.selectedListRow) openLibraryList(context_, row);
        refresh();
    };
}

void LibraryPanel::setUpList() {
    list_->setObjectName("StringGridlib");
    list_->setModel(listModel_);
    list_->setColumnHidden(kPathColumn, true);
    // Widths for the first seven columns, title through bpm; the loop leaves the comment column
    // alone, and it stretches instead.
    const int widths[] = {200, 130, 120, 72, 90, 44, 48};
    for (int column = 0; column < 7; ++column)
        list_->setColumnWidth(column, widths[column]);
    // The hidden path is the last column: the comment takes what room is left.
    list_->horizontalHeader()->setStretchLastSection(false);
    list_->horizontalHeader()->setSectionResizeMode(kCommentColumn, QHeaderView::Stretch);
    connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, &LibraryPanel::sortList);
    // The grid has already restored a multi-row selection before this runs, so every selected song
    // is copied.
    list_->doubleClickedSelection = [this] {
        if (copyToCue) copyToCue(selectedEntries());
    };
    list_->enterPressed = [this](int row) { copyEntryAt(row); };
    list_->deletePressed = [this](int row) {
        removeLibraryEntry(context_, row);
        listModel_->reload();
        refresh();
        // The highlight moves to the row now in the same place, or to the new last row. For
        // example, deleting row 5 of 5 selects row 4, and deleting row 3 of 5 selects the song
        // that was row 4. Removing row 1 leaves the selection as the reload left it.
        if (row > 1) list_->selectRow(std::min(row, listModel_->rowCount()) - 1);
    };
}

void LibraryPanel::reload() {
    // Both models are rebuilt whether stale or not, and the remembered header, totals and row are
    // reset.
    namesModel_->reload();
    listModel_->reload();
    shownListHeader_ = context_.library.list.titleHeader;
    shownTotals_ = totalsText(context_.library.catalog);
    showSelectedName();
}

void LibraryPanel::refresh() {
    const LibraryState& library = context_.library;
    // Missing marks are compared as whole sets, and a change only repaints the marks.
    if (shownMissing_ != library.missingPaths) {
        shownMissing_ = library.missingPaths;
        listModel_->marksChanged();
    }
    // A model rebuilds only when it reports itself stale.
    if (namesModel_->stale()) namesModel_->reload();
    if (listModel_->stale()) listModel_->reload();
    if (shownListHeader_ != library.list.titleHeader) {
        shownListHeader_ = library.list.titleHeader;
        listModel_->headerChanged();
    }
    if (std::string totals = totalsText(library.catalog); totals != shownTotals_) {
        shownTotals_ = std::move(totals);
        namesModel_->headerChanged();
    }
    // The names selection is redrawn only when the selected row has moved.
    if (shownListRow_ != library.selectedListRow) showSelectedName();
}

void LibraryPanel::showSelectedName() {
    const int row = context_.library.selectedListRow;
    shownListRow_ = row;
    // Row 0, or a row past the names, clears both the selection and the current index, as after
    // "del all".
    if (row < 1 || row > namesModel_->rowCount()) {
        names_->clearSelection();
        names_->setCurrentIndex({});
        return;
    }
    names_->selectRow(row - 1);
    names_->scrollTo(namesModel_->index(row - 1, 0));
}

// For commands that take only the Program; they may change both the catalog and the list, so both
// models are rebuilt.
void LibraryPanel::run(void (*command)(program::Program&)) {
    command(context_);
    reload();
}

void LibraryPanel::openClickedList(const QModelIndex& index) {
    if (!index.isValid()) return;
    // Model rows are 0-based and catalog rows 1-based.
    openLibraryList(context_, index.row() + 1);
    reload();
    // Focus moves to the songs so that Enter and Delete act on them.
    list_->setFocus();
}

// The open list keeps its row, wherever the sort puts it.
void LibraryPanel::sortNames(int column) {
    // A Shift-click on a header does not sort.
    if (shiftHeld()) return;
    LibraryState& library = context_.library;
    const ListCatalogEntry* open = catalogRow(library.catalog, library.selectedListRow);
    // The open entry is copied before the sort moves it and is then found again by value; among
    // equal entries the first match wins.
    const ListCatalogEntry selected = open ? *open : ListCatalogEntry{};
    // Each click takes the next order from namesOrder_.
    namesModel_->sortByColumn(column, namesOrder_.next());
    const auto& entries = library.catalog.entries;
    const auto found = std::find(entries.begin(), entries.end(), selected);
    // Without an open list, the selected row is left unchanged.
    if (open && found != entries.end())
        library.selectedListRow = static_cast<int>(found - entries.begin()) + 1;
    showSelectedName();
}

void LibraryPanel::sortList(int column) {
    if (shiftHeld()) return;
    const int current = list_->currentEntryRow();
    listModel_->sortByColumn(column, listOrder_.next());
    // Selects the same row number after the sort, which now usually holds a different song.
    if (current > 0) list_->selectRow(current - 1);
}

int LibraryPanel::selectedSongRow() const {
    return list_->currentEntryRow();
}

void LibraryPanel::selectSongRow(int row) {
    // Out-of-range rows, 0 included, are ignored.
    if (row < 1 || row > listModel_->rowCount()) return;
    list_->selectRow(row - 1);
    list_->scrollTo(listModel_->index(row - 1, 0), QAbstractItemView::PositionAtCenter);
}

std::vector<LibraryEntry> LibraryPanel::selectedEntries() const {
    const auto& entries = context_.library.list.entries;
    std::vector<LibraryEntry> selected;
    for (int row : list_->selectedEntryRows())
        if (row <= static_cast<int>(entries.size()))
            selected.push_back(entries[static_cast<std::size_t>(row - 1)]);
    return selected;
}

void LibraryPanel::copyEntryAt(int row) {
    const auto& entries = context_.library.list.entries;
    // 0 (no current row) and rows past the end copy nothing.
    if (copyToCue && row >= 1 && row <= static_cast<int>(entries.size()))
        copyToCue({entries[static_cast<std::size_t>(row - 1)]});
}

void LibraryPanel::startNewList() {
    // Both starts are refused while a mix runs or an add run is still going.
    if (context_.automix.mixInProgress || addRun_->running()) return;
    // The mode is stored in the adder state before the dialog opens, and the add panel reads it
    // from there.
    context_.library.adder.addToCurrentList = false;
    openFolderDialog();
}

void LibraryPanel::startAddToList() {
    if (context_.automix.mixInProgress || addRun_->running()) return;
    // Without a selected list (after a search that found nothing) the files would be saved
    // into a list no catalog row names.
    if (!catalogRow(context_.library.catalog, context_.library.selectedListRow)) {
        context_.warn("First create a list with the NEW button then add files into it...");
        return;
    }
    context_.library.adder.addToCurrentList = true;
    openFolderDialog();
}

// The displays stand still while the dialog is open, and start again once the panel shows.
void LibraryPanel::openFolderDialog() {
    // Stopped before the modal dialog so the displays stand still while it is open.
    context_.heartbeat.stop();
    const QString folder = chooseFolder ? chooseFolder() : QString();
    if (folder.isEmpty()) {
        // A cancel turns the watchdog back on at once; otherwise displayResume_ does it after the
        // panel opens.
        context_.heartbeat.enableWatchdog();
        return;
    }
    addPanel().open(folder.toStdString());
    displayResume_->start();
}

AddPanel& LibraryPanel::addPanel() {
    if (!addPanel_) {
        addPanel_ = new AddPanel(context_, window());
        addPanel_->startRequested = [this](bool selectedOnly) {
            // The commands and the names stay disabled while a run lasts, until addRunEnded
            // enables them again.
            commands_->setEnabled(false);
            names_->setEnabled(false);
            addRun_->start(selectedOnly);
        };
    }
    return *addPanel_;
}

SearchPanel& LibraryPanel::searchPanel() {
    if (!searchPanel_) {
        searchPanel_ = new SearchPanel(context_, window());
        // A search can change the list and the selected row, so both grids reload.
        searchPanel_->searched = [this] { reload(); };
    }
    return *searchPanel_;
}

QLabel& LibraryPanel::checkingPanel() {
    if (!checking_) {
        // Parented to the window so it can be centred over the whole window.
        checking_ = new QLabel(window());
        checking_->setObjectName("Panelcheck");
        checking_->setAlignment(Qt::AlignCenter);
        checking_->setFixedSize(420, 90);
        checking_->setStyleSheet("background: #8e1b22; color: #ffffff; border: 1px solid"
                                 " #c2323c; border-radius: 6px; font-weight: bold;");
        checking_->hide();
    }
    return *checking_;
}

void LibraryPanel::showChecking(bool shown) {
    QLabel& panel = checkingPanel();
    if (!shown) {
        panel.hide();
        return;
    }
    panel.setText("Checking and adding your tunes...");
    QWidget* over = panel.parentWidget();
    // Centred each time it is shown; for example, a 1000 x 600 window puts the 420 x 90 panel at
    // (290, 255).
    panel.move((over->width() - panel.width()) / 2, (over->height() - panel.height()) / 2);
    panel.show();
    panel.raise();
    // repaint paints at once instead of waiting for a scheduled paint.
    panel.repaint();
}

// The file being measured goes in front of the window's caption while the run lasts.
void LibraryPanel::showChecked(const std::string& item) {
    const QString caption =
        item.empty() ? QString("Checking done") : "Checking " + QString::fromStdString(item);
    // The caption is also stored in the Program's state.
    context_.windowCaption = caption.toStdString();
    window()->setWindowTitle(caption);
    // The panel's text changes only if it exists; an empty item changes just the caption, to
    // "Checking done".
    if (!item.empty() && checking_)
        checking_->setText("Checking and adding your tunes...\n\n" + QString::fromStdString(item));
}

void LibraryPanel::addRunEnded() {
    commands_->setEnabled(true);
    names_->setEnabled(true);
}

} // namespace corvala::library
