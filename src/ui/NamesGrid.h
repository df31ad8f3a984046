#pragma once
// The grid of list names (library lists or cue lists): a plain grid whose key presses the
// panel can take before the grid moves its selection, and look at after.

#include <QTableView>

#include <functional>

class QKeyEvent;

namespace corvala::ui {

class NamesGrid : public QTableView {
  public:
    explicit NamesGrid(QWidget* parent = nullptr);

    // Returns true when it handled the key; the grid then does nothing with it.
    std::function<bool(const QKeyEvent&)> keyTaken;
    std::function<void()> afterKey;

    // 1-based row of the current name; 0 for none.
    int currentEntryRow() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace corvala::ui
