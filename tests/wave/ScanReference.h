#pragma once
// The waveform scan written out straight, on the calling thread, from the file's 16-bit samples
// (read with libsndfile alone): one reading per 20 ms of audio, the stream's position in bytes,
// and the column entries as the scan stores them. The threaded scan must match it exactly.

#include "wave/LevelReading.h"
#include "wave/ScanLayout.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace corvala::wave::testing {

struct ReferenceScan {
    ScanLayout layout;
    std::vector<std::uint16_t> left, right;
    int entries = 0;
    int peakLevel = 0;
};

struct Pcm {
    int rate = 0, channels = 0;
    std::vector<short> samples; // interleaved
    std::int64_t frames() const { return std::int64_t(samples.size()) / channels; }
};

inline Pcm readPcm(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    Pcm pcm{info.samplerate, info.channels, {}};
    if (!file) return pcm;
    pcm.samples.resize(std::size_t(info.frames * info.channels));
    sf_readf_short(file, pcm.samples.data(), info.frames);
    sf_close(file);
    return pcm;
}

// A frame's level on each side: the mono mix of a mono deck is (left + right) / 2, whose
// level rounds half away from zero, as the engine's float-to-level step does.
inline LevelReading frameLevel(const Pcm& pcm, std::int64_t frame, bool mono) {
    const short* at = &pcm.samples[std::size_t(frame * pcm.channels)];
    if (mono && pcm.channels == 2) {
        const auto level = std::uint16_t((std::abs(at[0] + at[1]) + 1) / 2);
        return {level, level};
    }
    return {std::uint16_t(std::abs(at[0])), std::uint16_t(std::abs(at[pcm.channels - 1]))};
}

inline ReferenceScan referenceScan(const Pcm& pcm, int stripWidth, bool mono, bool normalise) {
    const int outChannels = mono ? 1 : pcm.channels;
    const std::int64_t bytesPerFrame = 2 * outChannels;
    const std::int64_t perReading = pcm.rate / 50;
    ReferenceScan scan;
    scan.layout = chooseLayout(pcm.frames() * bytesPerFrame, stripWidth);
    scan.left.assign(std::size_t(scan.layout.dataColumns), 0);
    scan.right = scan.left;
    std::int64_t position = 0;
    bool ended = false;
    std::uint32_t last = 0;
    std::uint16_t maxLeft = 0, maxRight = 0;
    for (;;) {
        const std::int64_t got = ended ? 0 : std::min(perReading, pcm.frames() - position);
        ended = ended || got < perReading;
        LevelReading reading;
        for (std::int64_t f = position; f < position + got; ++f) {
            const LevelReading one = frameLevel(pcm, f, mono);
            reading.left = std::max(reading.left, one.left);
            reading.right = std::max(reading.right, one.right);
        }
        position += got;
        if (normalise) scan.peakLevel = std::max(scan.peakLevel, meanLevel(reading));
        maxLeft = std::max(maxLeft, reading.left);
        maxRight = std::max(maxRight, reading.right);
        const std::uint32_t column =
            ended ? 0xFFFFFFFFu
                  : std::uint32_t(position * bytesPerFrame / scan.layout.bytesPerColumn);
        if (column <= last) continue;
        ++scan.entries;
        if (scan.entries < scan.layout.dataColumns) {
            scan.left[std::size_t(scan.entries)] = maxLeft;
            scan.right[std::size_t(scan.entries)] = maxRight;
        }
        if (column >= std::uint32_t(scan.layout.dataColumns)) return scan;
        last = column;
        maxLeft = maxRight = 0;
    }
}

} // namespace corvala::wave::testing
