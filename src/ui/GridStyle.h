#pragma once
// The look shared by the four list grids (library names, library list, cue-list names, cue
// list) and their command buttons: the program's dark colours, fixed row heights so that lists
// of 100 000 rows lay out at once, and no editing in place.

#include <QString>

class QPushButton;
class QTableView;
class QWidget;

namespace corvala::ui {

namespace colours {
inline constexpr const char* kBase = "#0f1115";
inline constexpr const char* kAlternate = "#14171c";
inline constexpr const char* kText = "#cfd4dc";
inline constexpr const char* kHeader = "#1b1e24";
inline constexpr const char* kHeaderText = "#8a929e";
inline constexpr const char* kGridLine = "#1c1f25";
inline constexpr const char* kBorder = "#23272e";
inline constexpr const char* kSelection = "#2b3442"; // library grids
inline constexpr const char* kTarget1 = "#1d4f3f";   // cue target deck 1: dark green
inline constexpr const char* kTarget2 = "#1d3a63";   // cue target deck 2: dark blue
inline constexpr const char* kMixing = "#5a1f26";    // the cue list while a mix runs
} // namespace colours

inline constexpr int kGridRowHeight = 22;

// What a drag from the library list carries; the drop reads the selection itself.
inline constexpr const char* kLibraryRowsMime = "application/x-corvala-library-rows";

// The grid's style sheet with `selection` as the selected row's colour and `border` around it.
QString gridStyleSheet(const QString& selection, const QString& border = colours::kBorder);

// Rows selected whole, fixed row heights, no row numbers, no editing, dark colours.
void setUpGrid(QTableView& grid);

// A small flat command button with `text` and `hint`.
QPushButton* commandButton(const QString& text, const QString& hint, QWidget* parent);

} // namespace corvala::ui
