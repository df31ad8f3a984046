#pragma once
// The key side of the analysis: Queen Mary's key detector (a chromagram matched against major
// and minor key profiles) over the whole track; the key is the one it names for the longest
// time. Fed the decoded frames in order. One thread at a time.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class GetKeyMode;

namespace corvala::analysis {

class KeyAnalyser {
  public:
    // `expectedFrames`: the track's length as its headers give it (0 when unknown).
    KeyAnalyser(int sampleRate, std::int64_t expectedFrames);
    ~KeyAnalyser();
    KeyAnalyser(const KeyAnalyser&) = delete;
    KeyAnalyser& operator=(const KeyAnalyser&) = delete;

    void add(const float* interleaved, int frames, int channels);
    // 0 … 23 as TrackAnalysis::key says, or kNoKey when no block was tonal.
    int finish() const;

  private:
    std::unique_ptr<GetKeyMode> detector_;
    std::vector<double> block_; // the detector's block (mono), oldest sample first
    int fill_ = 0;
    std::int64_t blocks_ = 0;
    std::int64_t stride_ = 1; // the detector reads one block in stride_
    std::array<int, 24> votes_{};
};

} // namespace corvala::analysis
