#include "app/CommandLine.h"

#include "audio/AudioEngine.h"
#include "devices/DeviceLists.h"

#include <QCoreApplication>

#include <cstdio>
#include <string_view>

namespace corvala::app {

namespace {

const QCommandLineOption
    kListDevicesOption("list-devices",
                       "Print the output and input devices with their numbers, then exit.");

// After "--" every argument is a file, one spelt "--help" too.
bool asksConsoleOnly(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") return false;
        for (std::string_view option :
             {"-h", "--help", "--help-all", "-?", "-v", "--version", "--list-devices"})
            if (argument == option) return true;
    }
    return false;
}

void printRows(const char* heading, const devices::DeviceList& list) {
    std::printf("%s\n", heading);
    for (int row = 0; row < list.size(); ++row)
        std::printf("%d: %s\n", row, list.names[static_cast<std::size_t>(row)].c_str());
}

// The rows as the device panels show them and the settings file keeps them.
void listDevices() {
    audio::AudioEngine engine;
    printRows("Output devices:", devices::outputList(engine));
    engine.recordInit();
    printRows("Input devices:", devices::inputList(engine));
    engine.recordFree();
}

} // namespace

void addOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription("Corvala, a two-deck DJ mixing program.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(kListDevicesOption);
    parser.addOption(kScreenshotOption);
    parser.addPositionalArgument("files", "Audio files for the cue list \"Command line\".",
                                 "[files...]");
}

std::vector<std::string> openedFiles(const QCommandLineParser& parser) {
    std::vector<std::string> files;
    for (const QString& file : parser.positionalArguments())
        files.push_back(file.toStdString());
    return files;
}

std::optional<int> runConsoleOptions(int argc, char* argv[]) {
    if (!asksConsoleOnly(argc, argv)) return std::nullopt;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("corvala");
    QCoreApplication::setApplicationVersion(CORVALA_VERSION);
    QCommandLineParser parser;
    addOptions(parser);
    parser.process(app); // --help and --version print and exit here
    if (parser.isSet(kListDevicesOption)) listDevices();
    std::fflush(stdout);
    return 0;
}

} // namespace corvala::app
