#pragma once
// The effect and equaliser panels' dark look, shared by their boxes.

class QDialog;
class QFrame;
class QLabel;

namespace corvala::fx::view {

void stylePanel(QFrame& panel);
// A small borderless box floating over the panel.
void styleBox(QDialog& box);
// A switch's label: lit (yellow) while on, plain while off.
void lightLabel(QLabel& label, bool on);

} // namespace corvala::fx::view
