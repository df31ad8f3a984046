#pragma once
// A deck's equaliser panel: 15 vertical sliders (0 at the top is +15 dB, 30 at the bottom
// -15 dB) with the gain above and the band below each, the switch "Activated equalizer",
// "reset", "load" (the preset box), "save" (the add box) and "OK", which hides the panel.
// Painted from the deck's equaliser state, so the door and the cuts move the sliders too.

#include "fx/FxState.h"

#include <QFrame>

#include <array>
#include <optional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;

namespace corvala::deck {
struct DeckState;
}
namespace corvala::program {
struct Program;
}

namespace corvala::fx::view {

class EqAddBox;
class EqPresetBox;

class EqualiserPanel : public QFrame {
    Q_OBJECT
  public:
    EqualiserPanel(program::Program& program, deck::DeckState& deck, QWidget* parent = nullptr);

    QSlider* slider(int band) const { return sliders_[std::size_t(band)]; }
    QLabel* gainLabel(int band) const { return gains_[std::size_t(band)]; }
    QCheckBox* switchBox() const { return switch_; }
    QPushButton* button(const char* text) const;
    EqPresetBox* presetBox() const { return presets_; }
    EqAddBox* addBox() const { return add_; }

  public slots:
    void refresh();

  private:
    void addBand(int band, QGridLayout& grid);
    DeckFx& fx() const;

    program::Program& program_;
    deck::DeckState& deck_;
    std::array<QSlider*, kBands> sliders_{};
    std::array<QLabel*, kBands> gains_{};
    QCheckBox* switch_ = nullptr;
    EqPresetBox* presets_ = nullptr;
    EqAddBox* add_ = nullptr;
    std::optional<bool> shownOn_; // what the switch's colour shows
};

} // namespace corvala::fx::view
