#pragma once
// A deck's effect and equaliser panels side by side, shown under the deck when its "FX" label is
// pressed and gone again with the effect panel's "ok".

#include <QFrame>

namespace corvala::deck {
struct DeckState;
}
namespace corvala::program {
struct Program;
}

namespace corvala::fx::view {

class EffectsPanel;
class EqualiserPanel;

class FxDrawer : public QFrame {
    Q_OBJECT
  public:
    FxDrawer(program::Program& program, deck::DeckState& deck, QWidget* parent = nullptr);

    // Shows both panels, or hides the drawer when it is open.
    void toggle();
    void refresh();

  private:
    EffectsPanel* effects_ = nullptr;
    EqualiserPanel* equaliser_ = nullptr;
};

} // namespace corvala::fx::view
