/*
 * Handles the command line: the options the program understands, the audio files passed as
 * arguments, and the console-only requests that print and then exit before any window exists.
 * runConsoleOptions first scans the raw arguments. Only when one of the console options appears
 * does it build a core application, parse the arguments, run the device listing and the
 * late-buffer print as asked, and return an exit status. Otherwise it returns no value.
 */
#include "app/CommandLine.h"

#include "app/Startup.h"
#include "audio/AudioEngine.h"
#include "context/LateBuffersFile.h"
#include "devices/DeviceLists.h"

#include <QCoreApplication>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>

namespace corvala::app {

namespace {

const QCommandLineOption
    kListDevicesOption("list-devices",
                       "Print the output and input devices with their numbers, then exit.");
const QCommandLineOption kLateBuffersOption(
    "late-buffers", "Print the late buffers (underruns) of the running or last session's output "
                    "and monitor devices, one line each, then exit.");

// After "--" every argument is a file, one spelt "--help" too.
bool asksConsoleOnly(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") return false;
        for (std::string_view option :
             {"-h", "--help", "--help-all", "-?", "-v", "--version", "--list-devices",
              "--late-buffers"})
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
    // Recording is set up just long enough to read the input list, then freed again.
    engine.recordInit();
    printRows("Input devices:", devices::inputList(engine));
    engine.recordFree();
}

// What the running program last wrote; a clear word and a failure when no session ever ran.
int printLateBuffers() {
    // The file is read whole in binary mode and printed as it stands.
    std::ifstream in(defaultDataRoot() + "/" + context::kLateBuffersFile, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "No late-buffer counts yet: the program has not played in %s\n",
                     defaultDataRoot().c_str());
        return 1;
    }
    std::printf("%s", std::string(std::istreambuf_iterator<char>(in), {}).c_str());
    return 0;
}

} // namespace

void addOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription("Corvala, a two-deck DJ mixing program.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(kListDevicesOption);
    parser.addOption(kLateBuffersOption);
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
    // Without a console option, no application object is made here and the caller gets no status.
    if (!asksConsoleOnly(argc, argv)) return std::nullopt;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("corvala");
    QCoreApplication::setApplicationVersion(CORVALA_VERSION);
    QCommandLineParser parser;
    addOptions(parser);
    parser.process(app); // --help and --version print and exit here
    int status = 0;
    // Both options may be given together. The devices are listed first, and the status comes only
    // from the late-buffer print, which gives 1 when its file is missing.
    if (parser.isSet(kListDevicesOption)) listDevices();
    if (parser.isSet(kLateBuffersOption)) status = printLateBuffers();
    // The flush makes the printed rows reach the console even if the caller exits right away.
    std::fflush(stdout);
    return status;
}

} // namespace corvala::app
