#pragma once
// What the preset boxes (position presets, equaliser presets) are made of: a grid of presets,
// one row each, picked whole and never edited in place, over a row of two buttons, one at
// each end.

#include <QStringList>

class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace corvala::ui {

struct PresetGrid {
    QTableWidget* grid;
    QPushButton* left;
    QPushButton* right;
};

// Adds the grid, with `headers` as its column titles, and the two buttons to `layout`.
PresetGrid addPresetGrid(QWidget& box, QVBoxLayout& layout, const QStringList& headers,
                         const char* left, const char* right);

} // namespace corvala::ui
