/*
 * Starts the program. Console-only options may answer and end the process before any window
 * exists. Otherwise it sets up the Qt application, the theme and the icon, then parses the command
 * line. It shows a splash, builds the audio engine, the clock and the main window, and passes the
 * opened files to startUp before the event loop runs.
 */
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/QuitSignals.h"
#include "app/SplashWindow.h"
#include "audio/AudioEngine.h"
#include "context/Clock.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

int main(int argc, char* argv[]) {
    // A value here is the exit code of an option answered on the console, and no QApplication is
    // created.
    if (auto answered = corvala::app::runConsoleOptions(argc, argv)) return *answered;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvala  by  Halvorn");
    // The main window closing does not end the program: only the shut-down routine does.
    QApplication::setQuitOnLastWindowClosed(false);
    corvala::ui::applyDarkTheme(app);
    // The installed theme's icon, else the one drawn beside the program.
    QApplication::setWindowIcon(QIcon::fromTheme(
        "corvala", QIcon(QCoreApplication::applicationDirPath() + "/corvala.png")));
    QGuiApplication::setDesktopFileName("corvala");

    QApplication::setApplicationVersion(CORVALA_VERSION);
    QCommandLineParser parser;
    corvala::app::addOptions(parser);
    parser.process(app);

    corvala::app::SplashWindow splash(QCoreApplication::applicationDirPath() + "/");
    splash.show();
    // Lets the splash paint before the slower engine and window construction begins.
    QCoreApplication::processEvents();

    corvala::audio::AudioEngine engine;
    auto clock = corvala::context::makeQtClock();
    corvala::app::MainWindow window(engine, *clock);
    // Quit signals are routed to the window's own quit request instead of ending the process
    // directly.
    corvala::app::QuitSignals quitSignals([&window] { window.requestQuit(); });
    window.closeSplashWhenShown(&splash);
    window.hide();
    if (parser.isSet(corvala::app::kScreenshotOption))
        window.screenshotWhenSettled(parser.value(corvala::app::kScreenshotOption));
    // If start-up fails, the process exits with 1 and never enters the event loop.
    if (!window.startUp(corvala::app::openedFiles(parser))) return 1;
    const int result = QApplication::exec();
    return result;
}
