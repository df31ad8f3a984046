/*
 * Builds a deck's equaliser panel. Each band gets a column with a gain label, an inverted vertical
 * slider and a name; below them sit the switch and the reset, load, save and OK buttons. The
 * preset and add boxes are children of the panel. Each control calls an equaliser operation on the
 * deck's DeckFx and then refresh, which repaints every slider, gain label and the switch from that
 * state. The add box's presetAdded refills the preset box, and the preset box's presetApplied
 * repaints this panel.
 */
#include "fx/view/EqualiserPanel.h"

#include "fx/EqPresets.h"
#include "fx/Equaliser.h"
#include "fx/view/EqAddBox.h"
#include "fx/view/EqPresetBox.h"
#include "fx/view/FxStyle.h"
#include "program/Program.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace corvala::fx::view {

EqualiserPanel::EqualiserPanel(program::Program& program, deck::DeckState& deck, QWidget* parent)
    : QFrame(parent), program_(program), deck_(deck) {
    setObjectName(QString("Paneleq%1").arg(deck.id.number));
    stylePanel(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    auto* grid = new QGridLayout;
    for (int band = 0; band < kBands; ++band)
        addBand(band, *grid);
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    switch_ = new QCheckBox(kEqualiserSwitchHint, this);
    row->addWidget(switch_);
    row->addStretch(1);
    for (const char* text : {"reset", kLoadButton, kSaveButton, kOkButton}) {
        auto* b = new QPushButton(text, this);
        // The text doubles as the object name, which is how button() finds each button with
        // findChild.
        b->setObjectName(text);
        row->addWidget(b);
    }
    layout->addLayout(row);
    button("reset")->setToolTip(kResetHint);
    presets_ = new EqPresetBox(program, deck, this);
    add_ = new EqAddBox(program, deck, this);
    connect(switch_, &QCheckBox::clicked, this, [this](bool on) {
        setEqualiserOn(program_.engine, deck_, fx(), on);
        refresh();
        program_.refresh(); // the deck's FX indicator follows
    });
    connect(button("reset"), &QPushButton::clicked, this, [this] {
        resetEqualiser(program_.engine, deck_, fx());
        refresh();
    });
    // load and save show their non-modal boxes; OK hides the preset box along with the panel but
    // leaves the add box as it is.
    connect(button(kLoadButton), &QPushButton::clicked, presets_, &EqPresetBox::open);
    connect(button(kSaveButton), &QPushButton::clicked, add_, &EqAddBox::open);
    connect(button(kOkButton), &QPushButton::clicked, this, [this] {
        presets_->hide();
        hide();
    });
    connect(presets_, &EqPresetBox::presetApplied, this, &EqualiserPanel::refresh);
    connect(add_, &EqAddBox::presetAdded, presets_, &EqPresetBox::fill);
    refresh();
}

void EqualiserPanel::addBand(int band, QGridLayout& grid) {
    auto* gain = new QLabel(this);
    auto* slider = new QSlider(Qt::Vertical, this);
    slider->setObjectName(QString("TrackBareq%1_%2").arg(band + 1).arg(deck_.id.number));
    // Positions 0 to 30 with 15 flat, the range DeckFx.bandPosition holds.
    slider->setRange(0, kDeepestCut);
    slider->setInvertedAppearance(true); // position 0, the biggest boost, at the top
    slider->setMinimumHeight(90);
    const char* label = bands()[std::size_t(band)].label;
    slider->setToolTip(QString("The %1 band: up to boost, down to cut").arg(label));
    auto* name = new QLabel(label, this);
    for (QLabel* label : {gain, name})
        label->setAlignment(Qt::AlignCenter);
    grid.addWidget(gain, 0, band);
    grid.addWidget(slider, 1, band, Qt::AlignHCenter);
    grid.addWidget(name, 2, band);
    // Fires on every user move; refresh writes values back under a QSignalBlocker, so repainting a
    // slider does not call setBandPosition again.
    connect(slider, &QSlider::valueChanged, this, [this, band](int position) {
        setBandPosition(program_.engine, deck_, fx(), band, position);
        refresh();
    });
    sliders_[std::size_t(band)] = slider;
    gains_[std::size_t(band)] = gain;
}

DeckFx& EqualiserPanel::fx() const {
    return program_.effects.deck(deck_.id.number);
}

QPushButton* EqualiserPanel::button(const char* text) const {
    return findChild<QPushButton*>(text);
}

void EqualiserPanel::refresh() {
    const DeckFx& state = fx();
    for (int band = 0; band < kBands; ++band) {
        const int position = state.bandPosition[std::size_t(band)];
        QSlider* slider = sliders_[std::size_t(band)];
        // Equal values are skipped, and the blocker keeps a state-driven move, from a preset, the
        // door or the cuts, from being sent back as a user move.
        if (slider->value() != position) {
            const QSignalBlocker quiet(slider);
            slider->setValue(position);
        }
        gains_[std::size_t(band)]->setText(QString::fromStdString(fx::gainLabel(position)));
    }
    const QSignalBlocker quiet(switch_);
    switch_->setChecked(state.eqOn);
    // The deck's equaliser indicator: lit while the equaliser is on, grey while off. A style
    // sheet polishes the widget again, so it is set only when the state changes: an open panel
    // is refreshed on every heartbeat.
    if (shownOn_ == state.eqOn) return;
    // shownOn_ starts empty, so the first refresh always sets a colour.
    shownOn_ = state.eqOn;
    switch_->setStyleSheet(state.eqOn ? "color: #f2d024;" : "color: #8f97a3;");
}

} // namespace corvala::fx::view
