#pragma once
// The waveform scan of one track. A job of its own (a thread started by the clock's Jobs) decodes
// the file once through a decode-only stream of the engine, reads the stream's level every ~20 ms
// of audio and keeps, for every data column, the highest left and right level met while scanning
// it. Drawing the strip later reads only these arrays.
//
// Threads. The scan thread ("wave-scan") alone writes the levels, the count and the peak. Every
// public call belongs to the scan's owner (the user-interface thread) and never blocks, except
// stop() and the destructor, which wait for the scan thread: at most one reading (~20 ms of
// decoding), or the opening of the file when the scan has not got past it. job() lets a test
// wait for the scan's end through the clock's Jobs.
//
// Memory. Both level arrays are allocated once the stream's length is known, before the layout
// is published (state() leaves Opening), and are never resized. The scan writes a column's
// levels, then publishes the count with release ordering; the owner loads the count with acquire
// ordering and reads only the entries it covers, so no lock is needed and nothing torn is seen.
//
// The owner must stop the scan (or destroy it) before the engine goes away.

#include "audio/AudioEngine.h"
#include "context/Jobs.h"
#include "wave/ScanLayout.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace corvala::wave {

enum class ScanState {
    Opening,  // the scan thread is opening the file; no layout yet
    Running,  // columns are being filled
    Finished, // the whole track was scanned
    Aborted,  // stop() ended the scan early; the entries reached stay valid
    Failed,   // the file did not open (no layout, no entries) or stopped decoding before its end
};

// A reading at or above this (−40 dBFS of the 32768 full scale) is music; below it, a fade's
// last breath, hiss or silence.
inline constexpr std::uint16_t kAudibleLevel = 328;

struct ScanRequest {
    std::string filePath;
    int stripWidth = 999;   // the strip's width in pixels
    bool mono = false;      // the deck plays the track as mono: both sides read the mix
    bool normalise = false; // the deck's normalise switch: only then is peakLevel measured
};

class WaveScan {
  public:
    // Starts scanning at once on a new job of `jobs`.
    WaveScan(audio::AudioEngine& engine, context::Jobs& jobs, ScanRequest request);
    ~WaveScan();
    WaveScan(const WaveScan&) = delete;
    WaveScan& operator=(const WaveScan&) = delete;

    // Makes the scan end at its next reading and waits for its thread.
    void stop();

    ScanState state() const { return state_.load(std::memory_order_acquire); }
    bool scanRunning() const;
    const ScanRequest& request() const { return request_; }
    // The scan's thread; finished() once state() holds its final value.
    const context::Job& job() const { return job_; }

    // Zeroes while state() is Opening, and after a file that did not open.
    ScanLayout layout() const;
    // How many column entries the scan has stored. The arrays hold them at indices 1 … entries()
    // (entry 0 is never written and stays 0), cut to the arrays' size; those are final.
    int entries() const { return entries_.load(std::memory_order_acquire); }
    // The whole arrays (dataColumns entries each); only the part entries() covers is settled
    // while the scan runs.
    std::span<const std::uint16_t> levelsLeft() const;
    std::span<const std::uint16_t> levelsRight() const;
    // The largest mean level of any reading, with normalise on; 0 until the scan has ended.
    int peakLevel() const;
    // Where the audible music ends, as a fraction of the track: the end of the last reading
    // that reached kAudibleLevel. 0 unless the whole track was scanned and some of it was
    // audible; a trailing fade or silence below the level lies after it.
    double musicEndFraction() const;

  private:
    void run();
    audio::Handle openStream();
    enum class LoopEnd { Aborted, ColumnsFull, StreamEnded };
    LoopEnd scanLevels(audio::Handle stream);
    std::uint32_t currentColumn(audio::Handle stream, std::int64_t position) const;
    void storeEntry(int count, std::uint16_t left, std::uint16_t right);
    ScanState endState(audio::Handle stream, LoopEnd end) const;

    audio::AudioEngine& engine_;
    const ScanRequest request_;
    ScanLayout layout_;                      // written before state_ leaves Opening
    std::vector<std::uint16_t> levelsLeft_;  // a full-scale level is 32768: one past int16
    std::vector<std::uint16_t> levelsRight_; // sized with layout_, never resized after
    int peakLevel_ = 0;                      // written before state_ takes its final value
    std::int64_t audibleEndBytes_ = 0;       // likewise
    std::atomic<int> entries_{0};
    std::atomic<ScanState> state_{ScanState::Opening};
    std::atomic<bool> scanAbort_{false};
    context::Job job_; // last: it starts once everything above is built
};

} // namespace corvala::wave
