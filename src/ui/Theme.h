#pragma once
// The program's dark look: one palette and one style sheet for every window.

class QApplication;

namespace corvala::ui {

void applyDarkTheme(QApplication& app);

} // namespace corvala::ui
