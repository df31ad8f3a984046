/*
 * Gives the two preset boxes their shared floating, dark look and finds the folder their presets
 * file is kept in. Both boxes set their object name and then call styleBox.
 */
#include "points/view/PresetBoxStyle.h"

#include "program/Program.h"

#include <QDialog>

namespace corvala::points::view {

void styleBox(QDialog& box) {
    box.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    box.setModal(false);
    // The frame rule picks the box out by its object name, so a caller has to set that name before
    // this call, as both preset boxes do.
    box.setStyleSheet(QString("#%1 { background: #1a1d23; border: 1px solid #3e9bd6;"
                              " border-radius: 4px; }"
                              "QLabel { color: #d8dce3; }"
                              "QLineEdit { background: #0d0f12; color: #d8dce3;"
                              " border: 1px solid #2a2e36; padding: 2px; }"
                              "QPushButton { background: #23272f; color: #d8dce3;"
                              " border: 1px solid #2a2e36; border-radius: 3px;"
                              " padding: 3px 10px; }"
                              "QPushButton:hover { border-color: #3e9bd6; }")
                          .arg(box.objectName()));
}

std::filesystem::path presetListFolder(const program::Program& program) {
    return std::filesystem::path(program.dataPath("list"));
}

} // namespace corvala::points::view
