/*
 * Gives the whole application the Fusion style and a dark palette built from four colours: a
 * window shade, a darker base for fields and tooltips, a light text colour and a blue accent for
 * selections.
 */
#include "ui/Theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace corvala::ui {

void applyDarkTheme(QApplication& app) {
    app.setStyle(QStyleFactory::create("Fusion"));
    QPalette palette;
    const QColor window(0x16, 0x18, 0x1d);
    const QColor base(0x10, 0x12, 0x16);
    const QColor text(0xd8, 0xdc, 0xe3);
    const QColor accent(0x3e, 0x9b, 0xd6);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    // lighter(110) makes alternate rows 10% brighter than the window; buttons, at lighter(125),
    // are 25% brighter and stand out more.
    palette.setColor(QPalette::AlternateBase, window.lighter(110));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window.lighter(125));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    app.setPalette(palette);
}

} // namespace corvala::ui
