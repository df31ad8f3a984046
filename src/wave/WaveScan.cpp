#include "wave/WaveScan.h"

#include "wave/LevelReading.h"

#include <algorithm>

namespace corvala::wave {

namespace {
// The column of a stream that has ended: beyond every real column, so it closes the last one.
constexpr std::uint32_t kEndColumn = 0xFFFFFFFFu;

bool isFinal(ScanState state) {
    return state == ScanState::Finished || state == ScanState::Aborted ||
           state == ScanState::Failed;
}
} // namespace

WaveScan::WaveScan(audio::AudioEngine& engine, context::Jobs& jobs, ScanRequest request)
    : engine_(engine), request_(std::move(request)) {
    job_ = jobs.start("wave-scan", [this] { run(); });
}

WaveScan::~WaveScan() {
    stop();
}

void WaveScan::stop() {
    scanAbort_.store(true);
    job_.join();
}

bool WaveScan::scanRunning() const {
    const ScanState now = state();
    return now == ScanState::Opening || now == ScanState::Running;
}

ScanLayout WaveScan::layout() const {
    return state() == ScanState::Opening ? ScanLayout{} : layout_;
}

std::span<const std::uint16_t> WaveScan::levelsLeft() const {
    if (state() == ScanState::Opening) return {};
    return levelsLeft_;
}

std::span<const std::uint16_t> WaveScan::levelsRight() const {
    if (state() == ScanState::Opening) return {};
    return levelsRight_;
}

int WaveScan::peakLevel() const {
    return isFinal(state()) ? peakLevel_ : 0;
}

double WaveScan::musicEndFraction() const {
    if (state() != ScanState::Finished || layout_.streamBytes <= 0) return 0.0;
    return std::min(1.0, double(audibleEndBytes_) / double(layout_.streamBytes));
}

void WaveScan::run() {
    const audio::Handle stream = openStream();
    if (!stream) {
        state_.store(ScanState::Failed, std::memory_order_release);
        return;
    }
    layout_ = chooseLayout(engine_.length(stream), std::max(1, request_.stripWidth));
    levelsLeft_.assign(static_cast<std::size_t>(layout_.dataColumns), 0);
    levelsRight_.assign(static_cast<std::size_t>(layout_.dataColumns), 0);
    state_.store(ScanState::Running, std::memory_order_release);
    const ScanState end = endState(stream, scanLevels(stream));
    engine_.streamFree(stream);
    state_.store(end, std::memory_order_release);
}

audio::Handle WaveScan::openStream() {
    const std::uint32_t flags = audio::kStreamDecode | (request_.mono ? audio::kSampleMono : 0);
    return engine_.streamCreateFile(request_.filePath, flags);
}

// One reading per step: its levels raise the running maxima until the stream's position moves
// into a later column, which closes an entry.
WaveScan::LoopEnd WaveScan::scanLevels(audio::Handle stream) {
    std::uint32_t lastColumn = 0;
    int count = 0;
    std::uint16_t maxLeft = 0, maxRight = 0;
    while (!scanAbort_.load(std::memory_order_relaxed)) {
        const LevelReading reading = splitLevel(engine_.level(stream));
        if (request_.normalise) peakLevel_ = std::max(peakLevel_, meanLevel(reading));
        maxLeft = std::max(maxLeft, reading.left);
        maxRight = std::max(maxRight, reading.right);
        const std::int64_t position = engine_.position(stream);
        if (std::max(reading.left, reading.right) >= kAudibleLevel) audibleEndBytes_ = position;
        const std::uint32_t column = currentColumn(stream, position);
        if (column <= lastColumn) continue;
        storeEntry(++count, maxLeft, maxRight);
        if (column == kEndColumn) return LoopEnd::StreamEnded;
        if (column >= static_cast<std::uint32_t>(layout_.dataColumns)) return LoopEnd::ColumnsFull;
        lastColumn = column;
        maxLeft = maxRight = 0;
    }
    return LoopEnd::Aborted;
}

std::uint32_t WaveScan::currentColumn(audio::Handle stream, std::int64_t position) const {
    if (engine_.isActive(stream) != audio::Activity::Playing) return kEndColumn;
    return static_cast<std::uint32_t>(position / layout_.bytesPerColumn);
}

void WaveScan::storeEntry(int count, std::uint16_t left, std::uint16_t right) {
    if (count < layout_.dataColumns) {
        levelsLeft_[static_cast<std::size_t>(count)] = left;
        levelsRight_[static_cast<std::size_t>(count)] = right;
    }
    entries_.store(count, std::memory_order_release);
}

// A stream that ends before the length its headers promised was cut short or damaged past
// decoding: the columns reached stay, and the owner learns that the rest is missing. The
// columns can also fill up a few frames before the end (the length does not divide evenly
// into them); that scan is complete.
ScanState WaveScan::endState(audio::Handle stream, LoopEnd end) const {
    switch (end) {
    case LoopEnd::Aborted:
        return ScanState::Aborted;
    case LoopEnd::ColumnsFull:
        return ScanState::Finished;
    case LoopEnd::StreamEnded:
        break;
    }
    return engine_.position(stream) < engine_.length(stream) ? ScanState::Failed
                                                             : ScanState::Finished;
}

} // namespace corvala::wave
