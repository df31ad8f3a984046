#pragma once
// The saved widths of the list grids' columns and of the two name grids: restored at start,
// kept at shut-down.

class QWidget;

namespace corvala::context {
struct Settings;
}

namespace corvala::app {

void restoreGridWidths(QWidget& window, const context::Settings& settings);
void collectGridWidths(const QWidget& window, context::Settings& settings);

} // namespace corvala::app
