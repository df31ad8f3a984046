/*
 * Lists the shared presets in a two-column grid above Delete and OK. fill rebuilds the rows from
 * the list on each open and after an add or a delete. A click on a row applies that preset to this
 * deck and emits presetApplied so the equaliser panel repaints. Delete asks first, then removes
 * the selected preset from the list and the file.
 */
#include "fx/view/EqPresetBox.h"

#include "fx/EqPresets.h"
#include "fx/Equaliser.h"
#include "fx/view/FxStyle.h"
#include "program/Program.h"
#include "ui/PresetGrid.h"

#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace corvala::fx::view {

EqPresetBox::EqPresetBox(program::Program& program, deck::DeckState& deck, QWidget* parent)
    : QDialog(parent), program_(program), deck_(deck) {
    setObjectName(QString("Paneleqload%1").arg(deck.id.number));
    styleBox(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    const ui::PresetGrid parts =
        ui::addPresetGrid(*this, *layout, {kEqTitleName, kEqTitleValues}, kDeleteButton, kOkButton);
    grid_ = parts.grid;
    grid_->setObjectName(QString("StringGrideq%1").arg(deck.id.number));
    grid_->setMinimumSize(320, 130);
    QPushButton* remove = parts.left;
    QPushButton* ok = parts.right;
    // Only the row counts; a click in either column applies the preset.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { apply(row); });
    connect(remove, &QPushButton::clicked, this, &EqPresetBox::deleteSelected);
    connect(ok, &QPushButton::clicked, this, &QDialog::hide);
}

void EqPresetBox::open() {
    fill();
    show();
}

void EqPresetBox::fill() {
    const auto& presets = program_.effects.presets;
    // Shrinking the row count drops the surplus rows, so after a delete the last row disappears;
    // setItem replaces the items of every remaining row.
    grid_->setRowCount(int(presets.size()));
    for (std::size_t i = 0; i < presets.size(); ++i) {
        grid_->setItem(int(i), 0, new QTableWidgetItem(QString::fromStdString(presets[i].name)));
        grid_->setItem(int(i), 1, new QTableWidgetItem(QString::fromStdString(presets[i].values)));
    }
}

void EqPresetBox::apply(int row) {
    const auto& presets = program_.effects.presets;
    if (row < 0 || row >= int(presets.size())) return;
    applyPreset(program_.engine, deck_, program_.effects.deck(deck_.id.number),
                presets[std::size_t(row)]);
    emit presetApplied();
}

void EqPresetBox::deleteSelected() {
    auto& presets = program_.effects.presets;
    const int row = grid_->currentRow();
    if (row < 0 || row >= int(presets.size())) return;
    // Without an ask hook nothing is deleted, and a no answer also leaves the list as it is.
    if (!program_.ui.ask || !program_.ui.ask(deleteEqQuestion(presets[std::size_t(row)].name)))
        return;
    const auto deleted =
        deletePreset(std::filesystem::path(program_.dataPath("list")), presets, std::size_t(row));
    if (!deleted.ok) program_.warn("The presets file could not be written: " + deleted.error);
    // Refilled even after a failed write, so the grid shows the list as it now stands.
    fill();
}

} // namespace corvala::fx::view
