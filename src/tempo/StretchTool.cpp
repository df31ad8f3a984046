#include "tempo/StretchTool.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace corvala::tempo {

namespace {

constexpr int kPollMs = 50;
constexpr int kStartMs = 5000;
// About six seconds of CD audio in the tool's input pipe (the most Linux grants without
// privileges): the decoder runs ahead by that much, so neither waits on the other at each block.
constexpr int kPipeBytes = 1 << 20;
constexpr std::size_t kBpmLine = 9;
constexpr std::size_t kBpmColumn = 18; // 0-based
constexpr float kSlowest = 75;
constexpr float kFastest = 160;

std::string besideProgram() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const auto beside = self.parent_path() / "soundstretch";
    return std::filesystem::is_regular_file(beside, error) ? beside.string() : std::string{};
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<float> number(const std::string& text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

QStringList qtArguments(const std::vector<std::string>& arguments) {
    QStringList list;
    for (const auto& argument : arguments)
        list << QString::fromStdString(argument);
    return list;
}

ToolRun finish(QProcess& process, ToolRun::End end) {
    ToolRun run;
    run.end = end;
    if (end == ToolRun::End::Finished && process.exitStatus() == QProcess::CrashExit)
        run.end = ToolRun::End::Crashed;
    run.exitCode = process.exitCode();
    run.output = process.readAll().toStdString();
    return run;
}

// Hands bytes to the tool's input as fast as it reads them; false once it stopped reading.
bool pipeInto(QProcess& process, const char* data, std::size_t size,
              const std::atomic<bool>& cancel) {
    if (process.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size)) return false;
    while (process.bytesToWrite() > 0) {
        if (cancel.load() || process.state() == QProcess::NotRunning) return false;
        process.waitForBytesWritten(kPollMs);
    }
    return true;
}

} // namespace

std::string stretchToolProgram() {
    if (const char* chosen = std::getenv("CORVALA_SOUNDSTRETCH"); chosen && *chosen) return chosen;
    if (std::string beside = besideProgram(); !beside.empty()) return beside;
    return QStandardPaths::findExecutable("soundstretch").toStdString();
}

ToolRun runStretchTool(const std::vector<std::string>& arguments, const std::atomic<bool>& cancel) {
    return runStretchToolFed(arguments, {}, cancel);
}

ToolRun runStretchToolFed(const std::vector<std::string>& arguments, const ToolFeed& feed,
                          const std::atomic<bool>& cancel) {
    const std::string program = stretchToolProgram();
    if (program.empty()) return {};
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (feed) process.setChildProcessModifier([] { ::fcntl(0, F_SETPIPE_SZ, kPipeBytes); });
    process.start(QString::fromStdString(program), qtArguments(arguments));
    if (!process.waitForStarted(kStartMs)) return {};
    if (feed) {
        feed([&](const char* data, std::size_t size) {
            return pipeInto(process, data, size, cancel);
        });
        process.closeWriteChannel();
    }
    while (!process.waitForFinished(kPollMs)) {
        if (process.state() == QProcess::NotRunning) break;
        if (cancel.load()) {
            process.kill();
            process.waitForFinished(-1);
            return finish(process, ToolRun::End::Cancelled);
        }
    }
    return finish(process, ToolRun::End::Finished);
}

std::optional<float> readBpmOutput(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    for (std::size_t index = 0; std::getline(lines, line); ++index) {
        if (index < kBpmLine) continue;
        if (line.size() <= kBpmColumn) return std::nullopt;
        // The first two characters decide, as a lone "0." or "12" still reads as a number.
        if (!number(trimmed(line.substr(kBpmColumn, 2)))) return std::nullopt;
        return number(trimmed(line.substr(kBpmColumn, 5)));
    }
    return std::nullopt;
}

float normaliseBpm(float bpm, bool detectNow) {
    if (bpm > 0 && bpm < kSlowest) {
        if (2 * bpm > kSlowest)
            bpm *= 2;
        else if (3 * bpm > kSlowest)
            bpm *= 3;
        else
            bpm *= 4;
    }
    if (detectNow && bpm > 0 && bpm < kSlowest) bpm *= 2;
    for (int halvings = 0; halvings < 2 && bpm > kFastest; ++halvings)
        bpm /= 2;
    return bpm;
}

std::string bpmLabel(float bpm) {
    const long whole = std::lround(bpm > 0 ? bpm : 0);
    std::string text = std::to_string(whole);
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    return text;
}

std::string toolRunFailure(const ToolRun& run) {
    switch (run.end) {
    case ToolRun::End::NotStarted:
        return "The stretch tool (soundstretch) cannot be started";
    case ToolRun::End::Crashed:
        return "The stretch tool stopped abnormally";
    case ToolRun::End::Cancelled:
        return "The stretch tool was stopped";
    case ToolRun::End::Finished:
        break;
    }
    if (run.exitCode != 0)
        return "The stretch tool failed (exit code " + std::to_string(run.exitCode) + ")";
    return {};
}

std::string toolFailure(const ToolRun& run) {
    if (run.end == ToolRun::End::Cancelled) return "BPM detection cancelled";
    if (std::string failure = toolRunFailure(run); !failure.empty()) return failure;
    if (!readBpmOutput(run.output)) return "The stretch tool gave no BPM";
    return {};
}

} // namespace corvala::tempo
