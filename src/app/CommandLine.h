#pragma once
// The command line: --help, --version and --list-devices answer on standard output and end the
// program before any window or sound starts; --screenshot and the files are for the window
// itself.

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <optional>
#include <string>
#include <vector>

namespace corvala::app {

inline const QCommandLineOption
    kScreenshotOption("screenshot", "Save a picture of the window once started, then close.",
                      "png");

// Every option the program knows, for the help text and the window's start alike.
void addOptions(QCommandLineParser& parser);

// The files named after the options, as given.
std::vector<std::string> openedFiles(const QCommandLineParser& parser);

// Runs an option that answers without a window; the exit code, or nothing when the window is
// wanted. Needs no display and no sound card.
std::optional<int> runConsoleOptions(int argc, char* argv[]);

} // namespace corvala::app
