#pragma once
// The cue half of the list view: the commands, the target labels "Cue 1" and "Cue 2", the cue
// list and the grid of cue-list names, and the small panel that names a new cue list.

#include "cue/view/CueModels.h"
#include "text/TextSort.h"

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QFrame;

namespace corvala::ui {
class NamesGrid;
}

namespace corvala::program {
struct Program;
}
namespace corvala::library {}

namespace corvala::cue {

class CueGrid;

class CuePanel : public QWidget {
  public:
    CuePanel(program::Program& context, QWidget* parent = nullptr);
    ~CuePanel() override;

    // Shows the cue state anew (after a change of any size).
    void reload();
    // Cheap: catches up with changes made elsewhere; safe to call on every heartbeat.
    void refresh();

    // Songs dragged from the library were dropped to go after entry `row`.
    std::function<void(int row)> libraryDropped;

    CueGrid& cueGrid() { return *grid_; }
    ui::NamesGrid& namesGrid() { return *names_; }

    // "new": the panel that proposes "Cue " + the next number.
    void openNewListPanel();
    void confirmNewList();

  private:
    QWidget* makeCommands();
    QFrame* makeNewListPanel();
    void setUpGrid();
    void setUpNames();
    void showSelection();
    void showTarget();
    void sortEntries(int column);
    void sortNames(int column);
    void openClickedList(const QModelIndex& index);
    void run(void (*action)(program::Program&));

    program::Program& context_;
    CueListModel* model_ = nullptr;
    CueNamesModel* namesModel_ = nullptr;
    CueGrid* grid_ = nullptr;
    ui::NamesGrid* names_ = nullptr;
    QLabel* targets_[2] = {};
    QLabel* infoBar_ = nullptr;
    QFrame* newList_ = nullptr;
    QLineEdit* newName_ = nullptr;
    text::SortToggle entriesOrder_, namesOrder_;
    bool showing_ = false; // the view is moving its selection to match the state
    std::string shownHeader_;
    int shownCueRow_ = 0, shownCueListRow_ = 0;
    int shownTarget_ = 0;
    bool shownRed_ = false;
};

} // namespace corvala::cue
