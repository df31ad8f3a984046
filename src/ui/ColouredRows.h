#pragma once
// The lists' coloured look ("colored grids"): each cell a vertical gradient from black to the
// colour of its column, brighter in the selected row, with light-grey italic text in ordinary
// rows and white bold text in the selected one. Off, the grid paints as usual.

#include <functional>

class QTableView;

namespace corvala::ui {

// `coloured` is asked at every paint, so switching needs only a repaint.
void colourRows(QTableView& grid, std::function<bool()> coloured);

} // namespace corvala::ui
