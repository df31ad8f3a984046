#include "app/GridWidths.h"

#include "context/Settings.h"
#include "cue/view/CueModels.h"
#include "library/view/LibraryModels.h"

#include <QTableView>

#include <algorithm>
#include <span>

namespace corvala::app {

namespace {

// Saved position i of the library list's widths: 0 is the (hidden) path, then the columns as
// shown. The cue list saves its columns in model order, path first.
int libraryColumn(int saved) {
    return saved == 0 ? library::kPathColumn : saved - 1;
}
int cueColumn(int saved) {
    return saved;
}

template <typename Map>
void restoreColumns(QTableView* grid, std::span<const int> widths, Map column) {
    if (!grid) return;
    for (int i = 0; i < static_cast<int>(widths.size()); ++i)
        if (widths[i] >= 0 && !grid->isColumnHidden(column(i)))
            grid->setColumnWidth(column(i), widths[i]);
}

template <typename Map>
void collectColumns(const QTableView* grid, std::span<int> widths, Map column) {
    if (!grid) return;
    for (int i = 0; i < static_cast<int>(widths.size()); ++i)
        widths[i] = grid->isColumnHidden(column(i)) ? 0 : grid->columnWidth(column(i));
}

// A names grid of one column stretches it over the whole grid: there the grid itself takes the
// width, never so narrow that the names cannot be read.
bool singleColumn(const QTableView& grid) {
    return grid.model() && grid.model()->columnCount() == 1;
}

constexpr int kNarrowestNames = 40;

void restoreNames(QTableView* grid, int width) {
    if (!grid || width < 0) return;
    if (singleColumn(*grid))
        grid->setFixedWidth(std::max(width, kNarrowestNames) + 2 * grid->frameWidth());
    else
        grid->setColumnWidth(0, width);
}

int namesWidth(const QTableView& grid) {
    return singleColumn(grid) ? grid.width() - 2 * grid.frameWidth() : grid.columnWidth(0);
}

} // namespace

void restoreGridWidths(QWidget& window, const context::Settings& settings) {
    restoreColumns(window.findChild<QTableView*>("StringGridlib"), settings.libraryColumnWidths,
                   libraryColumn);
    restoreColumns(window.findChild<QTableView*>("StringGridcue"), settings.cueColumnWidths,
                   cueColumn);
    restoreNames(window.findChild<QTableView*>("StringGridlibname"), settings.libraryNamesWidth);
    restoreNames(window.findChild<QTableView*>("StringGridcuename"), settings.cueListNamesWidth);
}

void collectGridWidths(const QWidget& window, context::Settings& settings) {
    collectColumns(window.findChild<QTableView*>("StringGridlib"), settings.libraryColumnWidths,
                   libraryColumn);
    collectColumns(window.findChild<QTableView*>("StringGridcue"), settings.cueColumnWidths,
                   cueColumn);
    if (auto* names = window.findChild<QTableView*>("StringGridlibname"))
        settings.libraryNamesWidth = namesWidth(*names);
    if (auto* names = window.findChild<QTableView*>("StringGridcuename"))
        settings.cueListNamesWidth = namesWidth(*names);
}

} // namespace corvala::app
