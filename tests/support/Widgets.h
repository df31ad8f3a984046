#pragma once
// Widget tests need a QApplication; logic tests never include this header.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace corvala::testing {

// Made once and never destroyed: as a static it would go after Qt's own input-device registry
// and crash at exit.
inline void ensureQApplication() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "corvala_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// A left click in the middle of a widget, as the mouse gives it.
inline void press(QWidget& widget) {
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &up);
}

} // namespace corvala::testing
