#pragma once
// The saved widths of the list grids' columns and of the two name grids: restored at start,
// kept at shut-down.

class QWidget;

namespace corvala::app {

struct Settings;

void restoreGridWidths(QWidget& window, const Settings& settings);
void collectGridWidths(const QWidget& window, Settings& settings);

} // namespace corvala::app
