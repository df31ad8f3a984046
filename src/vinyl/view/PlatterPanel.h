#pragma once
// The two turntables side by side, each with its controls: "Enable scratch", "reverse" /
// "forward", the round start control, "Speed of start", and the platter pitch bar with its
// centre lamp, which moves with the deck's pitch slider (its right button and the lamp reset the
// pitch).

#include <QWidget>

#include <array>

class QPushButton;
class QSlider;

namespace corvala::program {
struct Program;
}

namespace corvala::vinyl::view {

class PitchLamp;
class PlatterView;

class PlatterPanel : public QWidget {
  public:
    explicit PlatterPanel(program::Program& program, QWidget* parent = nullptr);
    // Shows the decks' turntable state; repaints the platters.
    void refresh();
    PlatterView* platter(int deckNumber) const { return decks_[deckIndex(deckNumber)].view; }
    QSlider* pitchBar(int deckNumber) const { return decks_[deckIndex(deckNumber)].pitchBar; }
    PitchLamp* lamp(int deckNumber) const { return decks_[deckIndex(deckNumber)].lamp; }

  protected:
    // The pitch bar's presses: the left hands it the pitch, the right resets the pitch.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct DeckControls {
        PlatterView* view = nullptr;
        QPushButton* scratch = nullptr;
        QPushButton* reverse = nullptr;
        QPushButton* start = nullptr;
        QSlider* startSpeed = nullptr;
        QSlider* pitchBar = nullptr;
        PitchLamp* lamp = nullptr;
    };
    static std::size_t deckIndex(int deckNumber) { return deckNumber == 2 ? 1 : 0; }
    QWidget* makeDeck(int deckNumber);
    QWidget* makeControls(int deckNumber, DeckControls& controls);
    QLayout* makePitchRow(int deckNumber, DeckControls& controls, QWidget* column);
    void showPitchTip(int deckNumber);
    void refreshDeck(int deckNumber);

    program::Program& program_;
    std::array<DeckControls, 2> decks_;
};

} // namespace corvala::vinyl::view
