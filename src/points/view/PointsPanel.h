#pragma once
// A deck's points on screen: the mix, loop-begin and loop-end time edits, the "P", "M" and "L"
// click targets, catching and going to the loop, the loop switch and its readout, and the
// position presets' "save" and "load" boxes. It paints the deck's state on refresh and calls the
// points' operations; the play position's edits stay with the deck panel's cue edits.
//
// Made to sit in a slot about 300 x 105 pixels, left of the deck's waveform.

#include "deck/DeckState.h"

#include <QFrame>

#include <array>
#include <string>

class QLabel;
class QPushButton;

namespace corvala::program {
struct Program;
}

namespace corvala::points::view {

class PresetLoadBox;
class PresetSaveBox;
class TimeFieldsGroup;

class PointsPanel : public QFrame {
    Q_OBJECT
  public:
    PointsPanel(program::Program& program, int deckNumber, QWidget* parent = nullptr);
    ~PointsPanel() override;

    // Brings every control up to date with the deck; a new track closes the preset boxes.
    void refresh();

    PresetSaveBox* saveBox() const { return saveBox_; }
    PresetLoadBox* loadBox() const { return loadBox_; }

  signals:
    // A point changed here: the deck's other views (waveform, cue edits) should refresh.
    void pointsChanged();

  private:
    QWidget* makeGroups();
    QWidget* makeLoopRow();
    QWidget* makePresetRow();
    QLabel* makeTarget(int target);
    QPushButton* makeButton(const QString& text, const QString& name, const char* hint);
    template <typename Action> void onClick(QPushButton* button, Action action);
    void placeOverDeck(QWidget& box);
    void showTarget(deck::ClickTarget chosen);
    void changed();

    program::Program& program_;
    deck::DeckState& deck_;
    std::array<TimeFieldsGroup*, 3> groups_{}; // mix, loop begin, loop end
    std::array<QLabel*, 3> targets_{};         // "P", "M", "L"
    QPushButton* loop_ = nullptr;
    QLabel* readout_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* load_ = nullptr;
    PresetSaveBox* saveBox_ = nullptr;
    PresetLoadBox* loadBox_ = nullptr;
    std::string shownFile_;
    deck::ClickTarget shownTarget_ = deck::ClickTarget::Play;
};

} // namespace corvala::points::view
