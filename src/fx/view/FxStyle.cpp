/*
 * Styles the effects widgets. Panels and boxes get a background and border scoped to their object
 * name, followed by shared rules for the controls inside. Boxes also become frameless, non-modal
 * tool windows. lightLabel colours a switch label yellow and bold while on, grey while off.
 */
#include "fx/view/FxStyle.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>

namespace corvala::fx::view {

namespace {
const char* kControls = "QLabel { color: #d8dce3; }"
                        "QCheckBox { color: #d8dce3; }"
                        "QLineEdit { background: #0d0f12; color: #d8dce3;"
                        " border: 1px solid #2a2e36; padding: 2px; }"
                        "QPushButton { background: #23272f; color: #d8dce3;"
                        " border: 1px solid #2a2e36; border-radius: 3px; padding: 2px 8px; }"
                        "QPushButton:hover { border-color: #3e9bd6; }"
                        "QTableWidget { background: #0d0f12; color: #d8dce3;"
                        " gridline-color: #2a2e36; border: 1px solid #2a2e36; }"
                        "QHeaderView::section { background: #23272f; color: #9aa1ad;"
                        " border: none; padding: 2px; }";
} // namespace

void stylePanel(QFrame& panel) {
    // The selector uses the object name as it stands at the call, so the name must be set first;
    // the control rules follow unscoped and reach every child.
    panel.setStyleSheet(QString("#%1 { background: #16191e; border: 1px solid #2a2e36; }%2")
                            .arg(panel.objectName(), kControls));
}

void styleBox(QDialog& box) {
    // Changing window flags hides a shown widget, so this belongs in construction, before the box
    // is ever shown.
    box.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    box.setModal(false);
    box.setStyleSheet(QString("#%1 { background: #1a1d23; border: 1px solid #3e9bd6;"
                              " border-radius: 4px; }%2")
                          .arg(box.objectName(), kControls));
}

void lightLabel(QLabel& label, bool on) {
    label.setStyleSheet(on ? "color: #f2d024; font-weight: bold;" : "color: #8f97a3;");
}

} // namespace corvala::fx::view
