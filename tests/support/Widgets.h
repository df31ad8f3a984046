#pragma once
// Widget tests need a QApplication; logic tests never include this header.

#include <QApplication>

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

} // namespace corvala::testing
