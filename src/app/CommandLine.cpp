#include "app/CommandLine.h"

#include "audio/AudioEngine.h"

#include <QCoreApplication>

#include <cstdio>
#include <string_view>

namespace corvala::app {

namespace {

const QCommandLineOption
    kListDevicesOption("list-devices",
                       "Print the output and input devices with their numbers, then exit.");

bool asksConsoleOnly(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        for (std::string_view option :
             {"-h", "--help", "--help-all", "-?", "-v", "--version", "--list-devices"})
            if (argument == option) return true;
    }
    return false;
}

// As the device lists number them: outputs from 0 ("No sound"), inputs from 0.
void listDevices() {
    audio::AudioEngine engine;
    std::printf("Output devices:\n");
    for (int device = 0; auto info = engine.deviceInfo(device); ++device)
        std::printf("%d: %s%s\n", device, info->name.c_str(), info->isDefault ? " (default)" : "");
    std::printf("Input devices:\n");
    engine.recordInit();
    for (int input = 0; auto name = engine.recordInputName(input); ++input)
        std::printf("%d: %s\n", input, name->c_str());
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
