#pragma once
// A deck's effect panel: the caption "FX for " + title, the ten switches, each lit while on,
// and "ok", which closes the panel. Painted from the deck's effect state; a press calls the
// switch's operation. The deck's FX indicator is lit while fx::anyEffectOn.

#include <QFrame>

#include <array>

namespace corvala::deck {
struct DeckState;
}
namespace corvala::program {
struct Program;
}
namespace corvala::ui {
class ClickLabel;
}

class QLabel;

namespace corvala::fx::view {

class EffectsPanel : public QFrame {
    Q_OBJECT
  public:
    EffectsPanel(program::Program& program, deck::DeckState& deck, QWidget* parent = nullptr);

    // The switch labels in the order of fx::Switch.
    ui::ClickLabel* switchLabel(int index) const { return switches_[std::size_t(index)]; }
    ui::ClickLabel* okLabel() const { return ok_; }

  public slots:
    void refresh();

  signals:
    void closed();

  private:
    void press(int index);

    program::Program& program_;
    deck::DeckState& deck_;
    QLabel* caption_ = nullptr;
    std::array<ui::ClickLabel*, 10> switches_{};
    ui::ClickLabel* ok_ = nullptr;
};

} // namespace corvala::fx::view
