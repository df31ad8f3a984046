/*
 * Holds a deck's effect and equaliser panels in one frame, hidden at first. toggle hides the frame
 * when visible. Otherwise it shows both panels, since either may have hidden itself, then raises
 * the frame and repaints it. refresh repaints only while the frame is visible. The effect panel's
 * ok hides the whole drawer.
 */
#include "fx/view/FxDrawer.h"

#include "deck/DeckState.h"
#include "fx/view/EffectsPanel.h"
#include "fx/view/EqualiserPanel.h"

#include <QHBoxLayout>

namespace corvala::fx::view {

FxDrawer::FxDrawer(program::Program& program, deck::DeckState& deck, QWidget* parent)
    : QFrame(parent), effects_(new EffectsPanel(program, deck, this)),
      equaliser_(new EqualiserPanel(program, deck, this)) {
    setObjectName(QString("Panelfx%1").arg(deck.id.number));
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(effects_);
    layout->addWidget(equaliser_, 1);
    connect(effects_, &EffectsPanel::closed, this, &QWidget::hide);
    hide();
}

void FxDrawer::toggle() {
    if (isVisible()) {
        hide();
        return;
    }
    effects_->show();
    equaliser_->show();
    show();
    raise();
    refresh();
}

void FxDrawer::refresh() {
    if (!isVisible()) return;
    effects_->refresh();
    equaliser_->refresh();
}

} // namespace corvala::fx::view
