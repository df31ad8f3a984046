#pragma once
// The list view's area: the library (names, list and commands) beside the cue list (names,
// target and commands). It joins the two: songs copied from the library by double click,
// Enter, drag and drop or "all>cue" go into the cue list.

#include <QWidget>

namespace corvala::program {
struct Program;
}
namespace corvala::cue {
class CuePanel;
}
namespace corvala::library {
class LibraryPanel;
}

namespace corvala::app {

class ListView : public QWidget {
  public:
    ListView(program::Program& context, QWidget* parent = nullptr);

    // Catches up with what changed elsewhere (start-up loads, the automix moving on). Cheap:
    // the window calls it on every repaint of its state.
    void refresh();

    // "new" of the library, also asked for by the welcome question of the first run.
    void startNewList();

    // The font and row height of the four grids, cells and titles (the window's list-font
    // scaling sets them from its width).
    void setListFont(const QFont& font, int rowHeight);

    library::LibraryPanel& libraryPanel() { return *library_; }
    cue::CuePanel& cuePanel() { return *cue_; }

  private:
    program::Program& context_;
    library::LibraryPanel* library_ = nullptr;
    cue::CuePanel* cue_ = nullptr;
};

} // namespace corvala::app
