#pragma once
// The outside stretch tool (SoundStretch): where it is, how it is run and what its output says.
// It is always started from an argument list, never through a shell, so no file name can
// become a command.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvala::tempo {

// `$CORVALA_SOUNDSTRETCH` when set, else "soundstretch" next to the running program, else the
// one on PATH; empty when there is none.
std::string stretchToolProgram();

struct ToolRun {
    enum class End { Finished, NotStarted, Crashed, Cancelled, TimedOut };
    End end = End::NotStarted;
    int exitCode = 0;
    // The first lines of standard output and error, merged, up to the result line and a few
    // kilobytes: all a run is read for.
    std::string output;
    int limitSeconds = 0; // the time it was given
};

// The time a run is given, in proportion to the audio it works on: the tool works many times
// faster than the music plays, so one that takes longer than this has hung, and is ended.
struct ToolLimit {
    std::chrono::milliseconds base{10'000};
    double secondsPerAudioSecond = 0.5;
    std::chrono::milliseconds forAudio(double audioSeconds) const;
};

// Runs the tool to its end on the calling thread (any thread), checking `cancel` and `limit`
// every 50 ms; a cancelled tool, or one out of time, is killed and waited for, so it never
// outlives the call.
ToolRun runStretchTool(const std::vector<std::string>& arguments, const std::atomic<bool>& cancel,
                       std::chrono::milliseconds limit);

// Hands bytes to the running tool's standard input; false once it no longer reads.
using ToolInput = std::function<bool(const char* data, std::size_t size)>;
// Writes the tool's whole input through the ToolInput it is given.
using ToolFeed = std::function<void(const ToolInput& input)>;

// The same, for a tool that reads "stdin": `feed` writes its input while it runs, and the input
// is closed when `feed` returns.
ToolRun runStretchToolFed(const std::vector<std::string>& arguments, const ToolFeed& feed,
                          const std::atomic<bool>& cancel, std::chrono::milliseconds limit);

// The BPM the tool printed: line index 9 of its output, the number from column 19.
std::optional<float> readBpmOutput(const std::string& output);

// Folds a tool reading into the range music is counted in. `detectNow` doubles what is still
// slow, as the one-file detection does.
float normaliseBpm(float bpm, bool detectNow);

// What the deck's BPM label shows: the whole beats in three digits, "000" for none.
std::string bpmLabel(float bpm);

// Why a run gave no BPM, for the person in front of the program; empty when it gave one.
std::string toolFailure(const ToolRun& run);

// Why a run did not end well (not started, crashed, cancelled, out of time, a non-zero exit);
// empty when it did. What it wrote is still to be checked.
std::string toolRunFailure(const ToolRun& run);

} // namespace corvala::tempo
