/*
 * A tool box asking for a new preset's name. open fills the field with a name proposed from the
 * shared list and shows the box. Add passes the deck's band state and the typed name to addPreset,
 * which writes to the list and the presets file. It warns on a failed write, then hides the box
 * and emits presetAdded either way.
 */
#include "fx/view/EqAddBox.h"

#include "fx/EqPresets.h"
#include "fx/view/FxStyle.h"
#include "program/Program.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvala::fx::view {

EqAddBox::EqAddBox(program::Program& program, deck::DeckState& deck, QWidget* parent)
    : QDialog(parent), program_(program), deck_(deck) {
    setObjectName(QString("Paneleqadd%1").arg(deck.id.number));
    styleBox(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(new QLabel(kNewEqualisationLabel, this));
    name_ = new QLineEdit(this);
    layout->addWidget(name_);
    auto* buttons = new QHBoxLayout;
    auto* addButton = new QPushButton(kAddButton, this);
    auto* cancel = new QPushButton(kCancelButton, this);
    buttons->addWidget(addButton);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(addButton, &QPushButton::clicked, this, &EqAddBox::add);
    // Cancel only hides; the typed name stays until the next open replaces it.
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

void EqAddBox::open() {
    name_->setText(QString::fromStdString(proposedEqName(program_.effects.presets)));
    show();
}

void EqAddBox::add() {
    const auto added =
        addPreset(std::filesystem::path(program_.dataPath("list")), program_.effects.presets,
                  program_.effects.deck(deck_.id.number), name_->text().toStdString());
    if (!added.ok) program_.warn("The presets file could not be written: " + added.error);
    hide();
    emit presetAdded();
}

} // namespace corvala::fx::view
