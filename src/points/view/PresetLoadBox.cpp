/*
 * Lists the loaded file's position presets in a one-column grid and lets the user apply or delete
 * them. open() fetches the rows for the deck's file and fill() writes them into the grid. A cell
 * click applies its row, while Delete asks first, removes the preset from the presets file and
 * reloads the rows. The grid's rows are indexed straight into rows_, so the two must be refilled
 * together.
 */
#include "points/view/PresetLoadBox.h"

#include "points/PresetPoints.h"
#include "points/view/PresetBoxStyle.h"
#include "program/Program.h"
#include "ui/PresetGrid.h"

#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace corvala::points::view {

PresetLoadBox::PresetLoadBox(program::Program& program, deck::DeckState& deck, QWidget* parent)
    : QDialog(parent), program_(program), deck_(deck) {
    // The deck number keeps each deck's box name apart, and styleBox keys its frame rule to this
    // name, so the name is set first.
    setObjectName(QString("Panelload%1").arg(deck.id.number));
    styleBox(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    const ui::PresetGrid parts =
        ui::addPresetGrid(*this, *layout, {kPresetTitleRow}, kDeleteButton, kOkButton);
    grid_ = parts.grid;
    grid_->setObjectName(QString("StringGridpos%1").arg(deck.id.number));
    grid_->setStyleSheet("QTableWidget { background: #0d0f12; color: #d8dce3;"
                         " gridline-color: #2a2e36; border: 1px solid #2a2e36; }"
                         "QHeaderView::section { background: #23272f; color: #9aa1ad;"
                         " border: none; padding: 2px; }");
    grid_->setMinimumSize(200, 110);
    QPushButton* remove = parts.left;
    QPushButton* ok = parts.right;
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { apply(row); });
    connect(remove, &QPushButton::clicked, this, &PresetLoadBox::deleteSelected);
    connect(ok, &QPushButton::clicked, this, &QDialog::hide);
}

void PresetLoadBox::open() {
    const LoadBox box = loadBox(program_.positionPresets, deck_.filePath);
    if (box.rows.empty()) {
        hide();
        // With no presets for the file, the box closes instead of showing an empty grid, and the
        // user gets loadBox's notice.
        return program_.inform(box.notice);
    }
    rows_ = box.rows;
    fill();
    show();
}

void PresetLoadBox::fill() {
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        auto* item = new QTableWidgetItem(QString::fromStdString(rows_[i].name));
        item->setToolTip(QString::fromStdString(rows_[i].points));
        grid_->setItem(static_cast<int>(i), 0, item);
    }
}

void PresetLoadBox::apply(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    applyPositionPreset(program_, deck_, rows_[static_cast<std::size_t>(row)]);
    emit presetApplied();
}

void PresetLoadBox::deleteSelected() {
    // currentRow is -1 when nothing is selected, and the range check turns that into no action.
    const int row = grid_->currentRow();
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    const PositionPreset chosen = rows_[static_cast<std::size_t>(row)];
    // With no question hook set, nothing is deleted, and a "no" answer leaves the file alone too.
    if (!program_.ui.ask || !program_.ui.ask(deleteQuestion(chosen.name))) return;
    const auto deleted = deletePreset(presetListFolder(program_), program_.positionPresets, chosen);
    if (!deleted.ok)
        return program_.warn("The preset could not be deleted (" + deleted.error +
                             "); the presets file is unchanged.");
    // The rows are read again from the presets instead of being erased from rows_, so the grid
    // shows what is actually left for this file.
    rows_ = presetsFor(program_.positionPresets, deck_.filePath);
    fill();
}

} // namespace corvala::points::view
