#pragma once
// The open library list: a left press and mouse movement select a range of songs, a right
// click leaves the selection as it is, a Shift + left press drags the selection towards the
// cue list; Enter, double click and Delete go to the panel. A double click on a row of a
// selection of several copies them all.

#include "library/LibraryModel.h"
#include "ui/GridStyle.h"

#include <QItemSelection>
#include <QTableView>

#include <functional>
#include <vector>

namespace corvala::library {

class LibraryGrid : public QTableView {
  public:
    explicit LibraryGrid(QWidget* parent = nullptr);

    std::function<void()> doubleClickedSelection;
    std::function<void(int row)> enterPressed;  // 1-based row under the cursor
    std::function<void(int row)> deletePressed; // 1-based selected row

    // 1-based rows of the selection, in list order.
    std::vector<int> selectedEntryRows() const;
    int currentEntryRow() const;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void dragSelection(const QPoint& at);

    // The selection as it was before the press that begins a double click: that press selects
    // the clicked row alone, and the double click means the rows that were selected.
    QItemSelection beforePress_;
};

} // namespace corvala::library
