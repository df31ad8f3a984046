#include "analysis/KeyAnalyser.h"

#include "analysis/TrackAnalysis.h"

#include <dsp/keydetection/GetKeyMode.h>

#include <algorithm>

namespace corvala::analysis {

namespace {

// The detector's own defaults: concert pitch, about ten frames of chroma averaged and of key
// decisions median-filtered.
constexpr float kTuningHz = 440;
constexpr double kChromaAverage = 10;
constexpr double kMedianAverage = 10;
// The detector reads 0.74 s blocks at 44.1 kHz, each through its own decimator: all of them
// would cost half a decode. A key holds for minutes; this many blocks, spread evenly over the
// track, are enough.
constexpr std::int64_t kBlocksRead = 12;

// A block quieter than this (RMS, -60 dBFS) holds no notes to name; the detector would still
// name a key for it.
constexpr double kQuietestRms = 0.001;

bool audible(const std::vector<double>& block) {
    double sum = 0;
    for (double sample : block) sum += sample * sample;
    return sum >= kQuietestRms * kQuietestRms * double(block.size());
}

} // namespace

KeyAnalyser::KeyAnalyser(int sampleRate, std::int64_t expectedFrames)
    : detector_(std::make_unique<GetKeyMode>(sampleRate, kTuningHz, kChromaAverage, kMedianAverage)) {
    // The detector's hop is its block: the blocks follow each other without overlap.
    block_.assign(detector_->getBlockSize(), 0.0);
    stride_ = std::max<std::int64_t>(1, expectedFrames / std::int64_t(block_.size()) / kBlocksRead);
}

KeyAnalyser::~KeyAnalyser() = default;

void KeyAnalyser::add(const float* interleaved, int frames, int channels) {
    const int size = int(block_.size());
    const double scale = 1.0 / channels;
    while (frames > 0) {
        const int take = std::min(frames, size - fill_);
        // Only the blocks the detector reads are mixed down; the others are counted past.
        if (blocks_ % stride_ == 0) {
            for (int i = 0; i < take; ++i) {
                double sum = 0;
                for (int c = 0; c < channels; ++c) sum += interleaved[i * channels + c];
                block_[std::size_t(fill_ + i)] = sum * scale;
            }
        }
        fill_ += take;
        interleaved += std::ptrdiff_t(take) * channels;
        frames -= take;
        if (fill_ < size) break;
        if (blocks_++ % stride_ == 0 && audible(block_)) {
            // The detector names keys 1 … 12 major and 13 … 24 minor, from C; 0 for none.
            const int key = detector_->process(block_.data());
            if (key >= 1 && key <= 24) ++votes_[std::size_t(key - 1)];
        }
        fill_ = 0;
    }
}

int KeyAnalyser::finish() const {
    const auto most = std::max_element(votes_.begin(), votes_.end());
    return *most > 0 ? int(most - votes_.begin()) : kNoKey;
}

} // namespace corvala::analysis
