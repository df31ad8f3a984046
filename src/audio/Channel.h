#pragma once
// One stream or module: its decoder, rate converter and DSP chain on the producing side, its
// block ring, volume and pan on the device callback's side, and the facts the engine reports.
//
// Producing side (mixing thread, or a caller preparing playback): holds `mutex`.
// Consuming side (device callback): never locks; reads `ring`, atomics and its own fields.
// Everything else is the engine's, under the engine lock.

#include "audio/AudioEngine.h"
#include "audio/BlockRing.h"
#include "audio/DspChain.h"
#include "audio/LoopSeam.h"
#include "audio/RampedValue.h"
#include "audio/RateConverter.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace corvala::audio {

// The last frames a channel sounded (before volume and pan), for levels and the FFT.
class History {
  public:
    static constexpr int kFrames = 4096;
    // Appends interleaved frames of 1 or 2 channels (mono counts as both sides).
    void append(const float* interleaved, int frames, int channels);
    // Copies the last `frames` frames (oldest first); missing frames read as silence.
    void last(int frames, float* left, float* right) const;

  private:
    float left_[kFrames] = {};
    float right_[kFrames] = {};
    std::atomic<std::uint64_t> write_{0};
};

// A loop in source frames: [begin, end).
struct LoopFrames {
    std::int64_t begin = 0;
    std::int64_t end = 0;
    friend bool operator==(const LoopFrames&, const LoopFrames&) = default;
};

class Channel {
  public:
    Channel(Handle handle, std::unique_ptr<Source> source, std::uint32_t flags, bool isModule,
            int ringBlocks, ResampleQuality quality);

    // --- identity, fixed at creation ---
    const Handle handle;
    const std::uint32_t flags;
    const bool isModule;
    const bool decodeOnly;
    const int sourceRate;
    const int channels;
    const int bytesPerSample;
    const std::int64_t lengthFrames;
    const bool cutShort; // the file's audio ends before the file does (Source::cutShort)
    std::optional<Id3v1Block> id3;

    std::int64_t bytesPerFrame() const { return std::int64_t{channels} * bytesPerSample; }

    // --- engine side (engine lock) ---
    int device = -1;
    Activity requested = Activity::Stopped; // what play/pause/stop asked for
    std::vector<Handle> links;
    std::atomic<float> frequency{0}; // the value set; 0 = the stream's own rate
    // The rate in Hz the producing side follows block by block, so that a slide moves the
    // pitch smoothly instead of in one step.
    RampedValue rateHz;
    bool rateSliding = false; // the last frequency change was a slide
    RampedValue volume{1.0f};
    RampedValue pan{0.0f};
    std::optional<LoopFrames> loop; // the engine's copy, for positions

    // --- producing side ---
    std::mutex mutex;
    // Fills the ring up to `leadBlocks`; returns false once the source has ended. Needs `mutex`.
    bool produce(double deviceRate, int leadBlocks);
    bool sourceEnded() const { return sourceEnded_; }
    // Moves the decoder and drops everything buffered. Needs `mutex`.
    bool seek(std::int64_t frame);
    // Decode-only reads of processed float frames at the source rate. Needs `mutex`.
    std::int64_t decode(float* out, std::int64_t frames);
    std::int64_t decodedFrames() const { return decodeFrame_; }
    // From now on the produced audio wraps from the loop end to the loop begin (none: plays on).
    // True when audio already produced has run past the new end without wrapping, so that the
    // caller can make it again from what is being heard. Needs `mutex`.
    bool setLoop(std::optional<LoopFrames> loop);
    DspChain& chain() { return chain_; }

    // --- heard position (any thread) ---
    // The source frame the callback has mixed up to (what the speakers play a device latency
    // later), and the source frames per output frame it was mixing at.
    std::int64_t heardFrame() const;
    float heardStep() const { return heardStep_.load(std::memory_order_relaxed); }
    bool ended() const { return ended_.load(std::memory_order_acquire); }
    bool stalled() const { return stalled_.load(std::memory_order_relaxed); }
    // How many times the heard audio has wrapped back to a loop begin.
    std::uint64_t loopWraps() const { return wraps_.load(std::memory_order_acquire); }

    // --- consuming side (device callback) ---
    std::atomic<bool> running{false}; // set by the engine; taken over at a cycle's start
    std::atomic<bool> active{false};  // between play and stop: keep the buffer full
    bool sounding = false;            // the callback's own view of `running`
    void dropStaleBlocks();
    // Mixes up to `frames` frames into stereo `out` with volume and pan.
    void mixInto(float* out, int frames);
    const History& history() const { return history_; }

  private:
    std::int64_t pull(float* out, std::int64_t frames);
    int fillBlock(Block& block, double deviceRate);
    int framesToLoopEnd(double step) const;
    bool wrapToLoopBegin(double ratio, double deviceRate);
    bool seekSource(std::int64_t frame);
    double nextRatio(double deviceRate, int frames);
    void popBlock();
    void noteHeard(const Block& block);
    int freshBlocks() const;
    void storeHeard(double frame, std::uint32_t generation);
    template <int Channels> void mixBlock(const float* in, float* out, int frames);
    template <int Channels> void mixSteady(const float* in, float* out, int frames);

    std::unique_ptr<Source> source_;
    RateConverter converter_;
    RateConverter::Pull pullFn_;
    DspChain chain_;
    std::vector<float> scratch_;
    // Output frames converted at one ratio while the rate glides: short enough that a scratch
    // is heard as a curve, long enough for the converter to work on whole runs.
    static constexpr int kRateStepFrames = 16;
    std::int64_t decodeFrame_ = 0; // next source frame the decoder reads
    bool rateFollowed_ = false;    // audio made since the last seek: a new rate glides
    double cursor_ = 0;            // source frame of the next produced output frame
    bool sourceEnded_ = false;
    std::optional<LoopFrames> loop_;
    LoopSeam seam_;

    BlockRing ring_;
    std::uint64_t freshFrom_ = 0; // the first block published after the last seek
    std::atomic<std::uint32_t> generation_{0};
    std::atomic<std::uint64_t> heard_{0}; // frame in the low 48 bits, generation in the high 16
    std::atomic<std::int64_t> seekTarget_{0};
    std::atomic<float> heardStep_{1.0f};
    std::atomic<bool> ended_{false};
    std::atomic<bool> stalled_{false};
    int readOffset_ = 0;
    bool wrapHeard_ = false; // the front block's wrap was counted
    std::atomic<std::uint64_t> wraps_{0};
    History history_;
};

} // namespace corvala::audio
