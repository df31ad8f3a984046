#pragma once
// The floating session-log panel: a caption to drag it by, a six-column list painted in the
// log's colours, and clear and close buttons. It shows the SessionLog; it owns no rows.

#include <QFrame>

class QLabel;
class QTableWidget;

namespace corvala::program {
struct Program;
}

namespace corvala::app {

class SessionLogPanel : public QFrame {
    Q_OBJECT
  public:
    SessionLogPanel(program::Program& context, QWidget* parent);

    // Shows the rows, caption and size the log asks for.
    void refresh();
    // The same, only when entries were added or removed since (the window calls it often).
    void refreshIfChanged();
    void toggle();
    // Where a toggle puts it: inside the window, against its right edge.
    void placeInWindow();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void fillRows();
    void sortByColumn(int column);

    program::Program& context_;
    QLabel* caption_;
    QTableWidget* list_;
    QPoint grab_;
    std::size_t shownEntries_ = 0;
    bool dragging_ = false;
};

} // namespace corvala::app
