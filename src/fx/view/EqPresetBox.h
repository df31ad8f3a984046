#pragma once
// The preset box under a deck's equaliser: the presets both decks share under the title row
// ("Equalizer parameters", "Parameters"); a click on a preset sets the deck's bands, "Delete"
// removes the selected preset from the list and the file after asking, "OK" closes the box.

#include <QDialog>

class QTableWidget;

namespace corvala::deck {
struct DeckState;
}
namespace corvala::program {
struct Program;
}

namespace corvala::fx::view {

class EqPresetBox : public QDialog {
    Q_OBJECT
  public:
    EqPresetBox(program::Program& program, deck::DeckState& deck, QWidget* parent);
    QTableWidget* grid() const { return grid_; }

  public slots:
    void open() override;
    // Rows from the shared list: after an add or a delete on either deck.
    void fill();

  signals:
    void presetApplied();

  private:
    void apply(int row);
    void deleteSelected();

    program::Program& program_;
    deck::DeckState& deck_;
    QTableWidget* grid_ = nullptr;
};

} // namespace corvala::fx::view
