#pragma once
// A deck's slim column of speed controls beside its panel: the "find" button, the tempo slider
// with its BPM label and "=" key, the pitch slider with its percent and frequency under it and
// its "=" key. The numbers live in the tempo state; the column paints them and calls the tempo
// operations, showing the sliders' tips while they move.

#include <QFrame>

#include <initializer_list>

class QLabel;
class QTimer;

namespace corvala::program {
struct Program;
}
namespace corvala::deck {
struct DeckState;
}

namespace corvala::tempo::view {

class CursorTrack;
class FindButton;

inline constexpr int kPitchTrackHeight = 126;
inline constexpr int kTempoTrackHeight = 109;
inline constexpr int kTipHideMs = 1000;

class TempoColumn : public QFrame {
    Q_OBJECT
  public:
    TempoColumn(program::Program& context, int deckNumber, QWidget* parent = nullptr);

    // Brings the labels and sliders up to date with the deck.
    void refresh();

    CursorTrack* pitchTrack() const { return pitch_; }
    CursorTrack* tempoTrack() const { return tempo_; }
    FindButton* findButton() const { return find_; }
    // The text of the tip the column shows now (empty when hidden).
    QString shownTip() const { return tip_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QWidget* stack(std::initializer_list<QWidget*> widgets);
    QWidget* makeTempoSide();
    QWidget* makePitchSide();
    CursorTrack* makePitchTrack();
    CursorTrack* makeTempoTrack();
    QLabel* makeLabel(const QString& name, int pixelSize);
    void showTip(const std::string& text);
    void hideTipLater();

    program::Program& context_;
    deck::DeckState& deck_;
    QColor accent_;
    FindButton* find_ = nullptr;
    CursorTrack* pitch_ = nullptr;
    CursorTrack* tempo_ = nullptr;
    QLabel* bpmLabel_ = nullptr;
    QLabel* pitchLabel_ = nullptr;
    QLabel* frequency_ = nullptr;
    QTimer* tipHide_ = nullptr;
    QString tip_;
};

} // namespace corvala::tempo::view
