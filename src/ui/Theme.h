#pragma once
// The program's dark look: one palette and one style sheet for every window.

#include <QColor>

class QApplication;

namespace corvala::ui {

void applyDarkTheme(QApplication& app);

// A colour of the theme made translucent, for glows, shadows and tints.
inline QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

} // namespace corvala::ui
