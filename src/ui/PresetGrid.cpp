/*
 * Builds one preset box's parts under `box`: a read-only table with one column per header, where a
 * click picks one whole row. Below it sits a button row, with `left` at the left edge and `right`
 * pushed to the right edge by a stretch. The grid starts with no rows. All three returned widgets
 * have `box` as their parent.
 */
#include "ui/PresetGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace corvala::ui {

PresetGrid addPresetGrid(QWidget& box, QVBoxLayout& layout, const QStringList& headers,
                         const char* left, const char* right) {
    auto* grid = new QTableWidget(0, int(headers.size()), &box);
    grid->setHorizontalHeaderLabels(headers);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    layout.addWidget(grid);
    auto* buttons = new QHBoxLayout;
    auto* leftButton = new QPushButton(left, &box);
    auto* rightButton = new QPushButton(right, &box);
    buttons->addWidget(leftButton);
    buttons->addStretch(1);
    buttons->addWidget(rightButton);
    layout.addLayout(buttons);
    return {grid, leftButton, rightButton};
}

} // namespace corvala::ui
