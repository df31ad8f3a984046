/*
 * Stretches one file by feeding the decoded WAV to the tool through its input pipe. The tool
 * writes a ".part" file, which is checked for length and only then renamed to the output.
 * StretchJob runs the excerpt, when one is asked for, and the whole track as two clock jobs over
 * one request and one cancel flag. Each job stores its own outcome before raising its own done
 * flag, and the destructor cancels and joins both.
 */
#include "tempo/StretchJob.h"

#include "audio/AudioEngine.h"
#include "library/DecodeStream.h"

#include <algorithm>
#include <filesystem>

namespace corvala::tempo {

namespace {

// The tool keeps the audio to within a few blocks; what is shorter than this stopped early.
constexpr double kShortestShare = 0.95;
// A 30 s input at +20 % should give 25 s; anything under 25 × 0.95 − 0.5 = 23.25 s is refused.
constexpr double kLengthSlackSec = 0.5;

double secondsOf(audio::AudioEngine& engine, const std::string& path) {
    const library::DecodeStream stream(engine, path);
    // -1 marks a file that cannot be opened, kept apart from a real length of zero.
    if (!stream.handle()) return -1;
    return engine.bytesToSeconds(stream.handle(), engine.length(stream.handle()));
}

// Seconds of the source meant to go into the stretch; what was decoded, once it all was.
double inputSeconds(audio::AudioEngine& engine, const TempWavRequest& wav,
                    const TempWavResult& written) {
    if (written.ok) return written.seconds;
    const double length = secondsOf(engine, wav.source);
    if (wav.mode == WavMode::Whole) return length;
    // The excerpt is what is left after its start, at most excerptSeconds: a 200 s track with a
    // start at 190 s gives 10 s.
    return std::clamp(length - wav.startSec, 0.0, double(wav.excerptSeconds));
}

std::string checkOutput(audio::AudioEngine& engine, const std::string& output, double inputSeconds,
                        int tempoPercent) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(output, error)) return "The stretch tool wrote no file";
    const double got = secondsOf(engine, output);
    if (got < 0) return "The stretched file cannot be opened";
    const double expected = inputSeconds * 100.0 / (100 + tempoPercent);
    // got <= 0 also refuses an output that opens but holds no audio.
    if (got <= 0 || got < expected * kShortestShare - kLengthSlackSec)
        return "The stretched file is too short";
    return {};
}

// The tool reads the WAV from a pipe while it is decoded (and written for the record), so
// stretching starts with the first block instead of after the last.
std::string stretchInto(audio::AudioEngine& engine, const StretchFile& file, int tempoPercent,
                        const std::string& partPath, const std::atomic<bool>& cancel,
                        const ToolLimit& limit) {
    TempWavResult wav;
    // The tool runner calls this with the pipe's input; it decodes into the tool and keeps the
    // result for the checks that come after.
    const auto feed = [&](const ToolInput& input) {
        TempWavRequest request = file.wav;
        request.feed = input;
        wav = writeTempWav(engine, request, cancel);
    };
    const ToolRun run =
        runStretchToolFed({"stdin", partPath, "-tempo=" + std::to_string(tempoPercent)}, feed,
                          cancel, limit.forAudio(inputSeconds(engine, file.wav, {})));
    if (std::string failure = toolRunFailure(run); !failure.empty()) return failure;
    if (std::string failure =
            checkOutput(engine, partPath, inputSeconds(engine, file.wav, wav), tempoPercent);
        !failure.empty())
        return failure;
    // A run that passed its checks still fails when the decoding reported an error.
    return wav.ok ? std::string{} : wav.error;
}

} // namespace

StretchOutcome stretchFile(audio::AudioEngine& engine, const StretchFile& file, int tempoPercent,
                           const std::atomic<bool>& cancel, const ToolLimit& limit) {
    namespace fs = std::filesystem;
    const std::string partPath = file.output + ".part";
    std::error_code ignored;
    // Cleared first, so a failed stretch never leaves an older output under the name.
    fs::remove(file.output, ignored);
    std::string failure = stretchInto(engine, file, tempoPercent, partPath, cancel, limit);
    if (failure.empty()) {
        std::error_code error;
        fs::rename(partPath, file.output, error);
        if (error) failure = "Cannot write " + file.output + ": " + error.message();
    }
    // The half-written file is removed on any failure, a failed rename included.
    if (!failure.empty()) fs::remove(partPath, ignored);
    return {failure.empty(), failure};
}

StretchJob::StretchJob(audio::AudioEngine& engine, context::Clock& clock, StretchRequest request,
                       JobReports reports)
    : request_(std::move(request)), post_(&clock), reports_(std::move(reports)) {
    reportCaptions(request_.whole.wav, post_, reports_);
    if (request_.excerpt) {
        reportCaptions(request_.excerpt->wav, post_, reports_);
        // The jobs read request_, cancel_ and the outcome fields, which are built before the Job
        // members that start them.
        excerptJob_ = clock.jobs().start("stretch-part", [this, &engine] {
            excerptOutcome_ = stretchFile(engine, *request_.excerpt, request_.tempoPercent, cancel_,
                                          request_.limit);
            excerptDone_.store(true, std::memory_order_release);
            reportStep(post_, reports_);
        });
    }
    wholeJob_ = clock.jobs().start("stretch-job", [this, &engine] {
        outcome_ =
            stretchFile(engine, request_.whole, request_.tempoPercent, cancel_, request_.limit);
        done_.store(true, std::memory_order_release);
        reportStep(post_, reports_);
    });
}

StretchJob::~StretchJob() {
    cancel();
    excerptJob_.join();
    wholeJob_.join();
}

} // namespace corvala::tempo
