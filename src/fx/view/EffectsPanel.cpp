/*
 * Builds a deck's effect panel: a caption, a five-wide grid of clickable switch labels and an ok
 * label. It repaints the labels from the deck's effect state. A press toggles mono through the
 * deck operations, or any other switch through toggleSwitch. It then repaints this panel and the
 * whole program. ok hides the panel and emits closed.
 */
#include "fx/view/EffectsPanel.h"

#include "deck/DeckOperations.h"
#include "fx/Effects.h"
#include "fx/view/FxStyle.h"
#include "program/Program.h"
#include "ui/ClickLabel.h"
#include "ui/ElidedLabel.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace corvala::fx::view {

EffectsPanel::EffectsPanel(program::Program& program, deck::DeckState& deck, QWidget* parent)
    : QFrame(parent), program_(program), deck_(deck) {
    // stylePanel scopes its rules with this object name, so the name must be set before it is
    // called.
    setObjectName(QString("Panelfx%1").arg(deck.id.number));
    stylePanel(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    caption_ = new ui::ElidedLabel(this); // "FX for " and the song's title
    layout->addWidget(caption_);
    auto* grid = new QGridLayout;
    for (int i = 0; i < int(switches_.size()); ++i) {
        auto* label = new ui::ClickLabel(fx::switchLabel(Switch(i)), this);
        label->setObjectName(QString("lfx%1_%2").arg(i).arg(deck.id.number));
        label->setAlignment(Qt::AlignCenter);
        label->onClick = [this, i] { press(i); };
        // Five switches per row, so the ten make two rows; switch 7, for example, lands in row 1,
        // column 2.
        grid->addWidget(label, i / 5, i % 5);
        switches_[std::size_t(i)] = label;
    }
    layout->addLayout(grid);
    ok_ = new ui::ClickLabel("ok", this);
    ok_->setAlignment(Qt::AlignRight);
    ok_->onClick = [this] {
        hide();
        emit closed();
    };
    layout->addWidget(ok_);
    refresh();
}

void EffectsPanel::press(int index) {
    const auto which = Switch(index);
    if (which == Switch::Mono)
        deck::toggleMono(program_, deck_);
    else
        toggleSwitch(program_.engine, deck_, program_.effects.deck(deck_.id.number), which);
    refresh();
    program_.refresh(); // the deck's FX indicator follows
}

void EffectsPanel::refresh() {
    const DeckFx& fx = program_.effects.deck(deck_.id.number);
    caption_->setText(QString::fromStdString("FX for " + deck_.title));
    for (int i = 0; i < int(switches_.size()); ++i)
        lightLabel(*switches_[std::size_t(i)], switchOn(deck_, fx, Switch(i)));
}

} // namespace corvala::fx::view
