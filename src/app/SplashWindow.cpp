/*
 * Shows a frameless, always-on-top tool window centred on the primary screen. It is sized 383×291,
 * or to a loaded picture whose heuristic mask shapes the window. An application-wide event filter
 * closes it when any other top-level window of the program is shown. The destructor removes the
 * filter. paintEvent draws the picture or, without one, a drawn turntable and title.
 */
#include "app/SplashWindow.h"

#include <QApplication>
#include <QBitmap>
#include <QEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace corvala::app {

SplashWindow::SplashWindow(const QString& exeFolder)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("TCorvalaSP");
    setWindowTitle("Starting...");
    setFixedSize(383, 291);
    setCursor(Qt::BusyCursor);
    // The path is exeFolder followed directly by "lib/splash", so exeFolder must end with a
    // separator.
    if (picture_.load(exeFolder + "lib/splash") && !picture_.isNull()) {
        setFixedSize(picture_.size());
        setMask(picture_.createHeuristicMask());
    }
    // Runs after the size is final, because rect().center() depends on it.
    move(QGuiApplication::primaryScreen()->geometry().center() - rect().center());
    // Installed on the application so Show events of every object pass through it.
    qApp->installEventFilter(this);
}

SplashWindow::~SplashWindow() {
    qApp->removeEventFilter(this);
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only a top-level widget other than the splash counts, and only while the splash is still
    // visible.
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow() && isVisible()) {
        const auto* shown = static_cast<QWidget*>(watched);
        // Tool tips and pop-up lists come and go over the splash without replacing it.
        const Qt::WindowType type = shown->windowType();
        if (type != Qt::ToolTip && type != Qt::Popup) close();
    }
    // The filter never consumes an event; the shown window still receives its Show.
    return QWidget::eventFilter(watched, event);
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!picture_.isNull()) {
        painter.drawPixmap(0, 0, picture_);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0x1f, 0x23, 0x2b));
    background.setColorAt(1, QColor(0x0e, 0x10, 0x13));
    painter.fillRect(rect(), background);
    // A turntable: the program's mark.
    const QPointF centre(width() / 2.0, height() / 2.0 - 22);
    painter.setPen(QPen(QColor(0x3e, 0x9b, 0xd6), 3));
    painter.setBrush(QColor(0x15, 0x17, 0x1c));
    painter.drawEllipse(centre, 70, 70);
    painter.setPen(QPen(QColor(0x2a, 0x2e, 0x36), 1));
    // Radii 24, 31, …, 59 draw six grooves; 66 is excluded.
    for (int r = 24; r < 66; r += 7)
        painter.drawEllipse(centre, r, r);
    painter.setBrush(QColor(0x3c, 0xd6, 0xa8));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(centre, 12, 12);
    QFont font = painter.font();
    font.setPointSize(20);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    painter.setFont(font);
    painter.setPen(QColor(0xd8, 0xdc, 0xe3));
    // On the 291 px default, the title occupies y 215–249 and the status line y 247–271.
    painter.drawText(QRect(0, height() - 76, width(), 34), Qt::AlignCenter, "CORVALA");
    font.setPointSize(9);
    font.setBold(false);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    painter.setFont(font);
    painter.setPen(QColor(0x7d, 0x85, 0x90));
    painter.drawText(QRect(0, height() - 44, width(), 24), Qt::AlignCenter, "Starting...");
}

} // namespace corvala::app
