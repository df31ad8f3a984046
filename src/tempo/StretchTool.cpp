#include "tempo/StretchTool.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>

#include <algorithm>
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

// What is kept of the tool's output: the first lines, where its result is, and no more than a
// few kilobytes of them. The rest is read and dropped, so a tool that prints without end costs
// no memory.
class KeptOutput {
  public:
    void take(const QByteArray& bytes) {
        for (const char c : bytes) {
            if (lines_ > kBpmLine || kept_.size() >= kKeptBytes) return;
            kept_.push_back(c);
            if (c == '\n') ++lines_;
        }
    }
    std::string text() const { return kept_; }

  private:
    static constexpr std::size_t kKeptBytes = 4096;
    std::string kept_;
    std::size_t lines_ = 0;
};

// One run of the tool: its output read as it comes, ended when cancelled or out of time.
class ToolProcess {
  public:
    ToolProcess(const std::atomic<bool>& cancel, std::chrono::milliseconds limit)
        : cancel_(cancel), limit_(limit) {}

    QProcess process;

    bool start(const std::string& program, const std::vector<std::string>& arguments) {
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QString::fromStdString(program), qtArguments(arguments));
        if (!process.waitForStarted(kStartMs)) return false;
        clock_.start();
        return true;
    }

    // Hands bytes to the tool's input as fast as it reads them; false once it stopped reading.
    // While it is fed, its time runs only while it does not take what it is given: the time
    // our side takes to decode the next block is not the tool's.
    bool feed(const char* data, std::size_t size) {
        clock_.restart();
        if (process.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
            return false;
        while (process.bytesToWrite() > 0) {
            if (mustEnd() || process.state() == QProcess::NotRunning) return false;
            process.waitForBytesWritten(kPollMs);
            output_.take(process.readAll());
        }
        return true;
    }

    // The whole input given (if any), the tool's time runs until it ends.
    ToolRun wait() {
        clock_.restart();
        while (end_ == ToolRun::End::Finished && process.state() != QProcess::NotRunning) {
            if (mustEnd()) break;
            process.waitForReadyRead(kPollMs);
            output_.take(process.readAll());
        }
        if (end_ != ToolRun::End::Finished) {
            process.kill();
            process.waitForFinished(-1);
        }
        output_.take(process.readAll());
        ToolRun run;
        run.end = end_;
        if (end_ == ToolRun::End::Finished && process.exitStatus() == QProcess::CrashExit)
            run.end = ToolRun::End::Crashed;
        run.exitCode = process.exitCode();
        run.output = output_.text();
        run.limitSeconds = static_cast<int>((limit_.count() + 999) / 1000);
        return run;
    }

  private:
    bool mustEnd() {
        if (cancel_.load())
            end_ = ToolRun::End::Cancelled;
        else if (clock_.elapsed() > limit_.count())
            end_ = ToolRun::End::TimedOut;
        return end_ != ToolRun::End::Finished;
    }

    const std::atomic<bool>& cancel_;
    std::chrono::milliseconds limit_;
    QElapsedTimer clock_;
    KeptOutput output_;
    ToolRun::End end_ = ToolRun::End::Finished;
};

} // namespace

std::string stretchToolProgram() {
    if (const char* chosen = std::getenv("CORVALA_SOUNDSTRETCH"); chosen && *chosen) return chosen;
    if (std::string beside = besideProgram(); !beside.empty()) return beside;
    return QStandardPaths::findExecutable("soundstretch").toStdString();
}

std::chrono::milliseconds ToolLimit::forAudio(double audioSeconds) const {
    const double seconds = std::max(audioSeconds, 0.0) * secondsPerAudioSecond;
    return base + std::chrono::milliseconds(std::llround(seconds * 1000));
}

ToolRun runStretchTool(const std::vector<std::string>& arguments, const std::atomic<bool>& cancel,
                       std::chrono::milliseconds limit) {
    return runStretchToolFed(arguments, {}, cancel, limit);
}

ToolRun runStretchToolFed(const std::vector<std::string>& arguments, const ToolFeed& feed,
                          const std::atomic<bool>& cancel, std::chrono::milliseconds limit) {
    const std::string program = stretchToolProgram();
    if (program.empty()) return {};
    ToolProcess tool(cancel, limit);
    if (feed) tool.process.setChildProcessModifier([] { ::fcntl(0, F_SETPIPE_SZ, kPipeBytes); });
    if (!tool.start(program, arguments)) return {};
    if (feed) {
        feed([&](const char* data, std::size_t size) { return tool.feed(data, size); });
        tool.process.closeWriteChannel();
    }
    return tool.wait();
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
    case ToolRun::End::TimedOut:
        return "The stretch tool was stopped: it worked more than " +
               std::to_string(run.limitSeconds) + " s";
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
