/*
 * Opens the file as a decoded source, or as a rendered tracker module when it is not recognised as
 * audio, then reads it once in 4096-frame blocks. Each block goes to the beat, key and loudness
 * analysers in turn, and their results are gathered once the reads run out.
 */
#include "analysis/AnalyseTrack.h"

#include "analysis/BeatAnalyser.h"
#include "analysis/KeyAnalyser.h"
#include "analysis/Loudness.h"
#include "audio/Source.h"

#include <memory>

namespace corvala::analysis {

namespace {

constexpr int kBlockFrames = 4096;
// Tracker modules are rendered at this rate, as the decks play them.
constexpr int kModuleRate = 44100;

std::unique_ptr<audio::Source> openSource(const std::string& path, std::string& error) {
    audio::EngineError failure = audio::EngineError::Ok;
    auto source = audio::openFileSource(path, failure);
    // Only a file the decoder does not recognise as audio is tried as a module; any other failure
    // stands.
    if (!source && failure == audio::EngineError::NotAudio) {
        audio::EngineError moduleFailure = audio::EngineError::Ok;
        source = audio::openModuleSource(path, kModuleRate, moduleFailure);
    }
    if (!source) error = audio::describe(failure);
    else if (source->sampleRate() <= 0 || source->channels() <= 0) {
        error = audio::describe(audio::EngineError::Format);
        source.reset();
    }
    return source;
}

} // namespace

std::optional<TrackAnalysis> analyseTrack(const std::string& path, std::string& error,
                                          const std::atomic<bool>* stop) {
    auto source = openSource(path, error);
    if (!source) return std::nullopt;
    const int rate = source->sampleRate();
    const int channels = source->channels();

    BeatAnalyser beats(rate);
    KeyAnalyser key(rate, source->lengthFrames());
    Loudness loudness(rate, channels, source->lengthFrames());
    std::vector<float> block(std::size_t(kBlockFrames) * std::size_t(channels));
    std::int64_t frames = 0;
    for (;;) {
        // Checked once per block, so a stop takes effect within one read of 4096 frames.
        if (stop && stop->load(std::memory_order_relaxed)) {
            error = "stopped";
            return std::nullopt;
        }
        const int read = int(source->read(block.data(), kBlockFrames));
        // End of file and a failed read both end the loop, and the result covers the frames read
        // so far.
        if (read <= 0) break;
        beats.add(block.data(), read, channels);
        key.add(block.data(), read, channels);
        loudness.add(block.data(), read);
        frames += read;
    }

    TrackAnalysis result;
    const BeatGrid grid = beats.finish();
    result.bpm = grid.bpm;
    result.firstBeatS = grid.firstBeatS;
    result.key = key.finish();
    result.lufs = loudness.integratedLufs();
    // The duration counts the frames actually read, not the length the source reports: 441000
    // frames at 44100 Hz give 10 s.
    result.durationS = double(frames) / rate;
    result.audibleEndS = loudness.audibleEndS();
    return result;
}

} // namespace corvala::analysis
