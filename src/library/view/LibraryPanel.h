#pragma once
// The library half of the list view: the commands, the grid of list names with the totals,
// and the open list. It owns the add panel, the adder's run and the search panel, and hands
// songs to copy into the cue list to whoever set `copyToCue`.

#include "library/LibraryModel.h"
#include "library/view/LibraryModels.h"
#include "text/TextSort.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QLabel;

namespace corvala::ui {
class NamesGrid;
}

namespace corvala::context {
class Timer;
}
namespace corvala::program {
struct Program;
}

namespace corvala::library {

class AddPanel;
class AddRun;
class LibraryGrid;
class SearchPanel;

class LibraryPanel : public QWidget {
  public:
    LibraryPanel(program::Program& context, QWidget* parent = nullptr);
    ~LibraryPanel() override;

    // Shows the library state anew (after a change of any size).
    void reload();
    // Cheap: catches up with changes made elsewhere; safe to call on every heartbeat.
    void refresh();

    // "new" and "add": the folder dialog, then the add panel.
    void startNewList();
    void startAddToList();

    // Double click, Enter, and the selection a drop onto the cue list carries.
    std::function<void(const std::vector<LibraryEntry>&)> copyToCue;
    std::function<void()> allToCue;
    std::vector<LibraryEntry> selectedEntries() const;

    // Where "new" and "add" get their folder; a folder dialog unless a test says otherwise.
    std::function<QString()> chooseFolder;

    // The selected song of the open list, counted from 1; 0 = none.
    int selectedSongRow() const;
    // Selects and shows a song row of the open list; a row the list does not have is ignored.
    void selectSongRow(int row);

    LibraryGrid& listGrid() { return *list_; }
    ui::NamesGrid& namesGrid() { return *names_; }

  private:
    QWidget* makeCommands();
    void setUpNames();
    void setUpList();
    void openFolderDialog();
    AddPanel& addPanel();
    SearchPanel& searchPanel();
    QLabel& checkingPanel();
    void showChecking(bool shown);
    void showChecked(const std::string& item);
    void addRunEnded();
    void openClickedList(const QModelIndex& index);
    void sortNames(int column);
    void sortList(int column);
    void showSelectedName();
    void copyEntryAt(int row);
    void run(void (*command)(program::Program&));

    program::Program& context_;
    CatalogModel* namesModel_ = nullptr;
    LibraryListModel* listModel_ = nullptr;
    ui::NamesGrid* names_ = nullptr;
    LibraryGrid* list_ = nullptr;
    QWidget* commands_ = nullptr;
    AddPanel* addPanel_ = nullptr;
    SearchPanel* searchPanel_ = nullptr;
    QLabel* checking_ = nullptr;
    std::unique_ptr<AddRun> addRun_;
    std::unique_ptr<context::Timer> displayResume_;
    text::SortToggle namesOrder_, listOrder_;
    std::string shownListHeader_, shownTotals_;
    int shownListRow_ = 0;
    std::set<std::string> shownMissing_;
};

} // namespace corvala::library
