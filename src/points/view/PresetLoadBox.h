#pragma once
// The box that lists the loaded file's position presets: a click on one applies it to the deck,
// "Delete" removes the selected one from the file after asking.

#include "points/PositionPresets.h"

#include <QDialog>

#include <vector>

class QTableWidget;

namespace corvala::deck {
struct DeckState;
}
namespace corvala::program {
struct Program;
}

namespace corvala::points::view {

class PresetLoadBox : public QDialog {
    Q_OBJECT
  public:
    PresetLoadBox(program::Program& program, deck::DeckState& deck, QWidget* parent);

    // Opens on the file's presets, or tells the user there are none and stays closed.
    void open();
    QTableWidget* grid() const { return grid_; }

  signals:
    void presetApplied();

  private:
    void fill();
    void apply(int row);
    void deleteSelected();

    program::Program& program_;
    deck::DeckState& deck_;
    QTableWidget* grid_ = nullptr;
    std::vector<PositionPreset> rows_;
};

} // namespace corvala::points::view
