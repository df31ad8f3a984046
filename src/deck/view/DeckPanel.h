#pragma once
// One deck on screen: title and track facts, the time displays, the position bar, the
// transport buttons and the cue time edits. It shows the DeckState and calls the deck's
// operations; it keeps no state of its own beyond its widgets.

#include <QFrame>

#include <array>

class QLabel;
class QLineEdit;

namespace corvala::program {
struct Program;
}
namespace corvala::ui {
class DigitDisplay;
class PositionBar;
class TransportButton;
} // namespace corvala::ui

namespace corvala::deck {

struct DeckState;

class DeckPanel : public QFrame {
    Q_OBJECT
  public:
    DeckPanel(program::Program& context, int deckNumber, QWidget* parent = nullptr);

    // Brings every control up to date with the deck.
    void refresh();

  private:
    QLabel* makeLabel(const QString& name, const QString& style);
    QWidget* makeHeader();
    QWidget* makeDisplays();
    QWidget* makePositionBar();
    QWidget* makeTransport();
    QWidget* makeCueEdits();
    template <typename Action>
    ui::TransportButton* button(int glyph, const QString& name, Action action);

    program::Program& context_;
    DeckState& deck_;
    QColor accent_;
    QLabel* title_ = nullptr;
    QLabel* bpm_ = nullptr;
    std::array<QLabel*, 5> facts_{}; // artist, album, genre, year, comment
    QLabel* frequency_ = nullptr;
    ui::DigitDisplay* current_ = nullptr;
    ui::DigitDisplay* total_ = nullptr;
    ui::PositionBar* bar_ = nullptr;
    ui::TransportButton* playIndicator_ = nullptr;
    ui::TransportButton* pauseIndicator_ = nullptr;
    std::array<QLineEdit*, 3> cueEdits_{};
    QLabel* mixEdits_ = nullptr;
    QString shownTitleColour_;
};

} // namespace corvala::deck
