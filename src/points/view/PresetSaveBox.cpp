/*
 * Lets the user store the deck's current points as a named position preset for the loaded file.
 * open() fills the name edit with the name proposed for the file's next preset and selects it, so
 * typing replaces it. Add saves through savePreset and closes the box only when the save succeeds.
 */
#include "points/view/PresetSaveBox.h"

#include "points/PresetPoints.h"
#include "points/view/PresetBoxStyle.h"
#include "program/Program.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvala::points::view {

PresetSaveBox::PresetSaveBox(program::Program& program, deck::DeckState& deck, QWidget* parent)
    : QDialog(parent), program_(program), deck_(deck) {
    // The deck number keeps the two decks' boxes apart, and styleBox needs this name for its frame
    // rule.
    setObjectName(QString("Panelsave%1").arg(deck.id.number));
    styleBox(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(new QLabel(kNewNameLabel, this));
    name_ = new QLineEdit(this);
    name_->setObjectName("ename");
    layout->addWidget(name_);
    auto* buttons = new QHBoxLayout;
    auto* addButton = new QPushButton(kAddButton, this);
    auto* cancel = new QPushButton(kCancelButton, this);
    // As the dialog's default button, Add also runs when Enter is pressed in the name edit.
    addButton->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(addButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(addButton, &QPushButton::clicked, this, &PresetSaveBox::add);
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

void PresetSaveBox::open() {
    name_->setText(QString::fromStdString(proposedName(program_.positionPresets, deck_.filePath)));
    name_->selectAll();
    show();
}

void PresetSaveBox::add() {
    // The points saved are the deck's fields as deckPointFields reads them at the moment of the
    // click.
    const auto saved =
        savePreset(presetListFolder(program_), program_.positionPresets, deck_.filePath,
                   name_->text().toStdString(), deckPointFields(deck_));
    // The box stays open on a failure, so the name typed is not lost either.
    if (!saved.ok)
        return program_.warn("The position could not be saved (" + saved.error +
                             "); the presets file is unchanged.");
    hide();
}

} // namespace corvala::points::view
