#pragma once
// One deck on screen: title and track facts with the level meter and spectrum, the time
// displays, the position bar, the transport buttons and the cue time edits. It shows the DeckState
// and calls the deck's operations; it keeps no state of its own beyond its widgets.

#include <QFrame>

#include <array>
#include <vector>

class QLabel;
class QLayout;

namespace corvala::wave::view {
class LevelMeterView;
class SpectrumView;
} // namespace corvala::wave::view
namespace corvala::points::view {
class TimeFieldsGroup;
}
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
    ~DeckPanel() override;

    // Brings every control up to date with the deck.
    void refresh();

    // A narrow window's deck: smaller transport buttons and time displays, so that both decks,
    // the mixer and the tempo columns fit beside each other. The same controls, only smaller.
    void setCompact(bool compact);

  signals:
    // The deck's "FX" label: shows or hides its effect panel.
    void fxRequested();

  private:
    QLabel* makeLabel(const QString& name, const QString& style);
    QWidget* makeHeader();
    QLayout* makeTitleRow();
    void showCover();
    QWidget* makeMeters();
    QLabel* makeFxLabel();
    void showFxIndicator(bool lit);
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
    QLabel* cover_ = nullptr;
    qint64 shownCover_ = 0; // the cache key of the picture the cover label holds
    QLabel* key_ = nullptr;
    QLabel* fx_ = nullptr;
    bool fxLit_ = false;
    std::array<QLabel*, 5> facts_{}; // artist, album, genre, year, comment
    QLabel* frequency_ = nullptr;
    ui::DigitDisplay* current_ = nullptr;
    ui::DigitDisplay* total_ = nullptr;
    ui::PositionBar* bar_ = nullptr;
    ui::TransportButton* playIndicator_ = nullptr;
    ui::TransportButton* pauseIndicator_ = nullptr;
    points::view::TimeFieldsGroup* cueEdits_ = nullptr; // the play position's group
    QLabel* mixEdits_ = nullptr;
    std::vector<ui::TransportButton*> smallButtons_; // the transport row's square buttons
    QLayout* transportRow_ = nullptr;
    QLayout* cueRow_ = nullptr;
    QWidget* goButton_ = nullptr;
    bool compact_ = false;
    wave::view::LevelMeterView* meter_ = nullptr;
    wave::view::SpectrumView* spectrum_ = nullptr;
    QString shownTitleColour_;
};

} // namespace corvala::deck
