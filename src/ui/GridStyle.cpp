/*
 * Builds the shared grid look. gridStyleSheet fills one style-sheet template from the shared
 * colours. setUpGrid sets a table view's behaviour and then applies that sheet with the library
 * selection colour. commandButton makes a small flat button with its own fixed sheet. Because
 * setUpGrid sets the sheet last, calling setStyleSheet with gridStyleSheet and another colour
 * after it replaces the whole sheet.
 */
#include "ui/GridStyle.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace corvala::ui {

QString gridStyleSheet(const QString& selection, const QString& border) {
    // Placeholders repeat. %1 is the base colour for both the table and the scroll bars, %4 is the
    // grid-line colour for gridlines and for the header sections' right border, and %7 is the
    // header colour for sections and the corner button. The eight arguments below fill %1..%8 in
    // order, so their order must match the template.
    return QString("QTableView { background: %1; alternate-background-color: %2; color: %3;"
                   " gridline-color: %4; border: 1px solid %5; selection-background-color: %6;"
                   " selection-color: #ffffff; outline: 0; }"
                   "QTableView::item { padding: 0 4px; }"
                   "QHeaderView::section { background: %7; color: %8; border: 0;"
                   " border-right: 1px solid %4; padding: 3px 5px; }"
                   "QTableCornerButton::section { background: %7; border: 0; }"
                   "QScrollBar { background: %1; border: 0; margin: 0; }"
                   "QScrollBar:vertical { width: 10px; } QScrollBar:horizontal { height: 10px; }"
                   "QScrollBar::handle { background: #2c323c; border-radius: 4px; margin: 2px; }"
                   "QScrollBar::handle:hover { background: #3a414d; }"
                   "QScrollBar::handle:vertical { min-height: 24px; }"
                   "QScrollBar::handle:horizontal { min-width: 24px; }"
                   "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                   "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(colours::kBase, colours::kAlternate, colours::kText, colours::kGridLine, border,
             selection, colours::kHeader, colours::kHeaderText);
}

void setUpGrid(QTableView& grid) {
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setAlternatingRowColors(true);
    grid.setWordWrap(false);
    grid.setShowGrid(false);
    // Horizontal scrolling goes by pixels, so a wide column can be shown partly instead of jumping
    // a whole column at a time.
    grid.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* rows = grid.verticalHeader();
    rows->hide();
    // Fixed row sections of one default size let the view place rows without measuring each one,
    // which keeps very long lists quick to lay out.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(kGridRowHeight);
    QHeaderView* columns = grid.horizontalHeader();
    columns->setHighlightSections(false);
    // Sections stay clickable while no sort indicator is shown, and sorting is never enabled on
    // the view, so a click only raises the header's signal for the owner to handle.
    columns->setSectionsClickable(true);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setStretchLastSection(true);
    columns->setSortIndicatorShown(false);
    // Applied last, with the library selection colour; a grid that needs another selection colour
    // sets its own sheet after this call.
    grid.setStyleSheet(gridStyleSheet(colours::kSelection));
}

QPushButton* commandButton(const QString& text, const QString& hint, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setToolTip(hint);
    // NoFocus keeps a click on the button from taking keyboard focus away from the grids.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet("QPushButton { background: #1b1e24; color: #aeb4bf; border: 1px solid"
                          " #2a2e36; border-radius: 3px; padding: 2px 8px; }"
                          "QPushButton:hover { background: #242832; color: #e4e8ee; }"
                          "QPushButton:pressed { background: #2f3542; }"
                          "QPushButton:disabled { color: #4a505a; }");
    return button;
}

} // namespace corvala::ui
