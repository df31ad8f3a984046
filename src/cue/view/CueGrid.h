#pragma once
// The cue list on screen. Its mouse and keys are the cue list's own: the target deck by right
// click, Ctrl + click or the Left and Right keys; a click loads, a double click plays and asks
// for a mix, Shift + press and release elsewhere moves an entry, Enter and Delete act on the
// selected entry, and songs dragged from the library drop after the entry under the mouse.

#include <QTableView>

#include <functional>

namespace corvala::program {
struct Program;
}

namespace corvala::cue {

class CueGrid : public QTableView {
  public:
    CueGrid(program::Program& context, QWidget* parent = nullptr);

    std::function<void()> changed;               // an action changed the cue state
    std::function<void(int row)> libraryDropped; // copy the dragged songs after `row`

    // 1-based entry under a point of the viewport; 0 when none.
    int entryRowAt(const QPoint& at) const;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    bool switchesTarget(const QMouseEvent& event) const;
    void notify();

    program::Program& context_;
    bool targetPress_ = false; // the press chose the target: its release does nothing else
};

} // namespace corvala::cue
