#pragma once
// One stream or module, in three parts:
// - the reader (the device's "read-N" thread at normal priority, or a caller preparing
//   playback, under `readMutex`): the decoder, which fills the read-ahead cache;
// - the consumer (the device callback, or the caller of a manual render): everything that makes
//   sound from the cache: rate conversion, loop seams, the DSP chain, volume and pan. It never
//   locks, allocates, decodes or touches a file; it takes its orders from a command queue;
// - the engine's side (user-interface thread, under the engine lock), which sends the orders.
// Decode-only streams have no consumer thread: the caller decodes and runs the chain itself.

#include "audio/AudioEngine.h"
#include "audio/BlockRing.h"
#include "audio/CommandQueue.h"
#include "audio/DspChain.h"
#include "audio/LoopSeam.h"
#include "audio/RampedValue.h"
#include "audio/RateConverter.h"
#include "audio/ReadAheadCache.h"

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
    // Atomic so that a reader racing the writer reads whole samples; last() discards what the
    // writer went over meanwhile.
    std::atomic<float> left_[kFrames] = {};
    std::atomic<float> right_[kFrames] = {};
    std::atomic<std::uint64_t> write_{0};
};

// A loop in source frames: [begin, end).
struct LoopFrames {
    std::int64_t begin = 0;
    std::int64_t end = 0;
    friend bool operator==(const LoopFrames&, const LoopFrames&) = default;
};

// An order from the engine's side to the consumer.
struct ChannelCommand {
    enum class Kind : std::uint8_t { Seek, Loop, Chain, Parameters };
    Kind kind = Kind::Seek;
    std::int64_t frame = 0;        // Seek
    std::uint32_t generation = 0;  // Seek
    std::optional<LoopFrames> loop; // Loop
    DspChain::Lineup* lineup = nullptr; // Chain
    Effect* effect = nullptr;            // Parameters
    EffectParams params;
};

class Channel {
  public:
    // Seconds of decoded audio the cache holds, and of them kept behind what is playing for
    // seeking back (a cue, a loop): seeks and loops inside this window never wait for a file.
    static constexpr int kCacheSeconds = 8;
    static constexpr int kKeepBehindSeconds = 2;
    // Frames the cache must hold ahead of the consumer before it makes a block: what the rate
    // converter may pull for one block at the highest rate, with its window and a loop seam.
    static constexpr std::int64_t kReadyFrames = 8192;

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

    // --- engine side: orders to the consumer (false when its queue stays full) ---
    // Playing goes on from `frame`, with nothing buffered before it heard any more.
    bool seek(std::int64_t frame);
    // From now on the audio wraps from the loop end to the loop begin (none: plays on). Audio
    // already made past the new end without wrapping is made again from what is heard.
    bool setLoop(std::optional<LoopFrames> loop);
    bool post(const ChannelCommand& command) { return commands_.push(command); }
    bool commandsPending() const { return !commands_.empty(); }
    // The chain's editing side (the engine's); edits reach the consumer as Chain commands.
    DspChain& chain() { return chain_; }

    // --- reader side (`readMutex`) ---
    std::mutex readMutex;
    // Decodes up to `maxFrames` more into the cache; the frames decoded.
    std::int64_t readAhead(std::int64_t maxFrames);
    // Decode-only reads of processed float frames at the source rate (applies the orders first).
    std::int64_t decode(float* out, std::int64_t frames);
    std::int64_t decodedFrames() const { return decodeFrame_; }
    bool sourceEnded() const { return sourceEnded_; }
    // A consumer on the caller's thread (the manual clock): what it needs from the file is read
    // at once, so a render is sample-exact whatever it seeks.
    bool readsInline = false;

    // --- consumer ---
    // Carries out the orders sent since the last call.
    void applyCommands();
    // Makes blocks until `leadBlocks` are ready; returns false once the source has ended.
    bool produce(double deviceRate, int leadBlocks);
    // Blocks the consumer could not make because the reader was behind (not counting the
    // silence after a seek outside the cache, which is expected).
    std::uint64_t dryBlocks() const { return dry_.load(std::memory_order_relaxed); }

    // --- heard position (any thread) ---
    // The source frame the callback has mixed up to (what the speakers play a device latency
    // later), and the source frames per output frame it was mixing at.
    std::int64_t heardFrame() const;
    float heardStep() const { return heardStep_.load(std::memory_order_relaxed); }
    // Played to its end since the last seek.
    bool ended() const {
        return endedGeneration_.load(std::memory_order_acquire) ==
               std::int64_t{generation_.load(std::memory_order_acquire)};
    }
    bool stalled() const { return stalled_.load(std::memory_order_relaxed); }
    // How many times the heard audio has wrapped back to a loop begin.
    std::uint64_t loopWraps() const { return wraps_.load(std::memory_order_acquire); }

    // --- consuming side (device callback) ---
    std::atomic<bool> running{false}; // set by the engine; taken over at a cycle's start
    std::atomic<bool> active{false};  // between play and stop: keep the buffer full
    bool sounding = false;            // the callback's own view of `running`
    // Makes and mixes up to `frames` frames into stereo `out` with volume and pan.
    void mixInto(float* out, int frames, double deviceRate);
    const History& history() const { return history_; }

  private:
    std::int64_t pull(float* out, std::int64_t frames);
    std::int64_t pullSource(float* out, std::int64_t frames);
    void seekNow(std::int64_t frame, std::uint32_t generation);
    void loopNow(std::optional<LoopFrames> loop);
    bool cacheReady();
    void readAheadNow();
    bool postWaiting(const ChannelCommand& command);
    int fillBlock(Block& block, double deviceRate);
    int framesToLoopEnd(double step) const;
    bool wrapToLoopBegin(double ratio, double deviceRate);
    bool seekSource(std::int64_t frame);
    double nextRatio(double deviceRate, int frames);
    void popBlock();
    void noteHeard(const Block& block);
    void storeHeard(double frame, std::uint32_t generation);
    template <int Channels> void mixBlock(const float* in, float* out, int frames);
    template <int Channels> void mixSteady(const float* in, float* out, int frames);

    std::unique_ptr<Source> source_;
    std::vector<float> scratch_; // the reader's
    ReadAheadCache cache_;
    ReadAheadCache::Read readFn_;
    ReadAheadCache::Seek seekFn_;
    CommandQueue<ChannelCommand, 64> commands_;

    RateConverter converter_;
    RateConverter::Pull pullFn_;
    DspChain chain_;
    std::int64_t readPos_ = 0;      // next cache frame the converter pulls
    bool waiting_ = false;          // for the reader to answer a request for a new window
    std::uint32_t madeGeneration_ = 0; // the seek the blocks being made follow
    std::atomic<std::uint64_t> dry_{0};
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
    std::atomic<std::uint32_t> generation_{0}; // seeks sent
    std::atomic<std::int64_t> endedGeneration_{-1};
    std::atomic<std::uint64_t> heard_{0}; // frame in the low 48 bits, generation in the high 16
    std::atomic<std::int64_t> seekTarget_{0};
    std::atomic<float> heardStep_{1.0f};
    std::atomic<bool> stalled_{false};
    int readOffset_ = 0;
    bool wrapHeard_ = false; // the front block's wrap was counted
    std::atomic<std::uint64_t> wraps_{0};
    History history_;
};

} // namespace corvala::audio
