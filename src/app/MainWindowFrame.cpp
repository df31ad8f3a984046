// The main window's own frame: its four edges resize it. The desktop does the resizing where it
// can (it knows its screens and snapping); elsewhere the window follows the mouse itself.

#include "app/MainWindow.h"
#include "app/WindowFrame.h"
#include "program/Program.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <optional>

namespace corvala::app {

namespace {

constexpr int kEdgeGrab = 4; // pixels of the window's border that take an edge

std::optional<Edge> edgeAt(const QSize& size, QPoint at) {
    if (at.y() < kEdgeGrab) return Edge::Top;
    if (at.y() >= size.height() - kEdgeGrab) return Edge::Bottom;
    if (at.x() < kEdgeGrab) return Edge::Left;
    if (at.x() >= size.width() - kEdgeGrab) return Edge::Right;
    return std::nullopt;
}

Qt::Edges qtEdges(Edge edge) {
    switch (edge) {
    case Edge::Top:
        return Qt::TopEdge;
    case Edge::Bottom:
        return Qt::BottomEdge;
    case Edge::Left:
        return Qt::LeftEdge;
    case Edge::Right:
        break;
    }
    return Qt::RightEdge;
}

} // namespace

void MainWindow::requestCompactWindow() {
    if (!context_->automix.mixInProgress) return startFadeOut(kCompactWindow);
    holdUntilMixEnds("Compact window", [this] { startFadeOut(kCompactWindow); });
}

// At the end of the compact-window icon's fade-out: a large window becomes 1024 × 600 and a
// small one fills the desktop; on a low screen the window is maximised. The resize timer lays
// it out and fades it back in.
void MainWindow::toggleCompactWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen->availableVirtualGeometry();
    const QRect window = isMaximized() ? normalGeometry() : geometry();
    const CompactPlan plan =
        compactWindow(window.width(), window.height(), screen->size().width(),
                      screen->size().height(), desktop.width(), desktop.height());
    unsettleLayout();
    if (plan.maximise) {
        if (plan.width > 0) resize(plan.width, plan.height);
        showMaximized();
    } else {
        if (isMaximized()) showNormal();
        resize(plan.width, plan.height);
    }
    resize_->start();
}

// At the end of the fade-out that follows an edge drag.
void MainWindow::relayoutAfterDrag() {
    frame_.edgeDragging = false;
    context_->layoutSettled = false;
    resize_->start();
}

int MainWindow::edgeGrab() {
    return kEdgeGrab;
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    const auto edge = edgeAt(size(), event->position().toPoint());
    // A crossfade's displays and a maximised window keep their size.
    if (!edge || event->button() != Qt::LeftButton || isMaximized())
        return QWidget::mousePressEvent(event);
    if (context_->automix.mixInProgress) {
        context_->setStatus("The window keeps its size during a crossfade");
        return refreshAll();
    }
    context_->heartbeat.stop();
    popupHide_->stop();
    resize_->stop();
    frame_.titleDragging = false;
    context_->layoutSettled = false;
    if (windowHandle() && windowHandle()->startSystemResize(qtEdges(*edge))) return;
    edgeDrag_ = EdgeDrag{*edge, geometry(), event->globalPosition().toPoint()};
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!edgeDrag_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    frame_.edgeDragging = true;
    const QPoint moved = event->globalPosition().toPoint() - edgeDrag_->pressedAt;
    const QRect& start = edgeDrag_->start;
    const Rect next = dragEdge({start.x(), start.y(), start.width(), start.height()},
                               edgeDrag_->edge, moved.x(), moved.y());
    setGeometry(next.left, next.top, next.width, next.height);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (!edgeDrag_) return QWidget::mouseReleaseEvent(event);
    edgeDrag_.reset();
    if (frame_.edgeDragging) startFadeOut(kEdgeDragged);
}

} // namespace corvala::app
