/*
 * Decodes a track into a temporary WAV, written under a ".part" name and renamed to the target
 * only when complete. writeTempWav wraps writeInto, which writes a blank header, positions the
 * stream for an excerpt, copies PCM in chunks through copyPcm, then rewrites the header with the
 * real byte count. When the request has a feed, a pipe reader gets a header with the expected
 * sizes first, then no more PCM bytes than that header announced. Captions go out through say, and
 * whole-track writes add percentages through Progress.
 */
#include "tempo/TempWav.h"

#include "audio/AudioEngine.h"
#include "library/DecodeStream.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace corvala::tempo {

namespace {

constexpr std::uint32_t kChunkBytes = 200000;

// Writes little-endian, lowest byte first, as the RIFF header wants; put16 does the same for two
// bytes.
void put32(std::array<char, kHeaderBytes>& header, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        header[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

void put16(std::array<char, kHeaderBytes>& header, std::size_t at, std::uint16_t value) {
    header[at] = static_cast<char>(value & 0xff);
    header[at + 1] = static_cast<char>(value >> 8);
}

void say(const TempWavRequest& request, const std::string& caption) {
    if (request.caption) request.caption(caption);
}

// "Done all N %" whenever the whole track's share decoded moves on.
class Progress {
  public:
    // The length is read once here; when it is unknown (zero or below), update shows nothing.
    Progress(audio::AudioEngine& engine, audio::Handle stream, const TempWavRequest& request)
        : engine_(engine), stream_(stream), request_(request), total_(engine.length(stream)) {}
    void update() {
        if (request_.mode != WavMode::Whole || total_ <= 0) return;
        // For example, position 5,000,000 of 20,000,000 bytes gives 25. shown_ starts at -1, so 0
        // % is shown too.
        const int percent = static_cast<int>(engine_.position(stream_) * 100 / total_);
        if (percent != shown_) say(request_, "Done all " + std::to_string(shown_ = percent) + " %");
    }

  private:
    audio::AudioEngine& engine_;
    audio::Handle stream_;
    const TempWavRequest& request_;
    std::int64_t total_;
    int shown_ = -1;
};

// Decodes from the stream's current position until `endBytes` (or the end) into `out`.
bool copyPcm(audio::AudioEngine& engine, audio::Handle stream, std::int64_t endBytes,
             std::ofstream& out, const std::atomic<bool>& cancel, std::int64_t& written,
             const TempWavRequest& request, std::int64_t feedLeft) {
    // The loop stops on a stopped stream, at endBytes (-1 means no end), on a read of zero or
    // less, on cancel or on a refused feed.
    std::vector<char> chunk(kChunkBytes);
    Progress progress(engine, stream, request);
    while (engine.isActive(stream) != audio::Activity::Stopped) {
        if (cancel.load()) return false;
        const std::int64_t position = engine.position(stream);
        // The check comes before each read, so the file may end up to one chunk past endBytes; the
        // feed is capped by feedLeft instead.
        if (endBytes >= 0 && position >= endBytes) break;
        const std::int64_t got = engine.getData(stream, chunk.data(), kChunkBytes);
        if (got <= 0) break;
        out.write(chunk.data(), got);
        // The reader was told the sizes: it gets no byte beyond them, which it would not read.
        const std::int64_t fed = std::min(got, feedLeft);
        // For example, with 300,000 bytes told, a first chunk of 200,000 is fed whole, the next
        // only 100,000, and later ones nothing.
        if (request.feed && fed > 0 && !request.feed(chunk.data(), static_cast<std::size_t>(fed)))
            return false;
        feedLeft -= fed;
        written += got;
        progress.update();
    }
    // Reports the stream's state, which is false after a failed write.
    return static_cast<bool>(out);
}

// What the decoder should give from where it stands: a reader told the sizes up front.
std::uint32_t expectedBytes(audio::AudioEngine& engine, audio::Handle stream,
                            std::int64_t endBytes) {
    const std::int64_t total = engine.length(stream);
    // With an unknown length, the largest size whose RIFF size field (data + 36) still fits in 32
    // bits.
    if (total < 0) return std::numeric_limits<std::uint32_t>::max() - kHeaderBytes;
    // For example, end 6,000,000 on a 5,000,000-byte track read from 1,000,000 gives 4,000,000.
    const std::int64_t end = endBytes >= 0 ? std::min(endBytes, total) : total;
    return static_cast<std::uint32_t>(std::max<std::int64_t>(end - engine.position(stream), 0));
}

// Excerpts start at their second; the whole track from its start.
std::int64_t seekExcerpt(audio::AudioEngine& engine, audio::Handle stream,
                         const TempWavRequest& request) {
    if (request.mode == WavMode::Whole) return -1;
    // The seek must come before expectedBytes, which counts from the current position.
    engine.setPosition(stream, engine.secondsToBytes(stream, request.startSec));
    return engine.secondsToBytes(stream, request.startSec + request.excerptSeconds);
}

TempWavResult writeInto(audio::AudioEngine& engine, const TempWavRequest& request,
                        const std::string& partPath, const std::atomic<bool>& cancel) {
    const std::uint32_t flags = request.mono ? audio::kSampleMono : 0;
    say(request, "Opening " + request.source);
    const library::DecodeStream stream(engine, request.source, flags);
    if (stream.handle() == 0) return {false, "Cannot open " + request.source, 0};
    const WavFormat format = wavFormatOf(engine, stream.handle());
    if (request.deckNumber == 2) say(request, "Creating temp BMP");
    std::ofstream out(partPath, std::ios::binary | std::ios::trunc);
    if (!out) return {false, "Cannot write " + partPath, 0};
    say(request, "Writing wave header");
    // Reserves the 44 header bytes; the real sizes are written over them once the PCM count is
    // known.
    const auto blank = wavHeader(format, 0);
    out.write(blank.data(), blank.size());
    const std::int64_t endBytes = seekExcerpt(engine, stream.handle(), request);
    const std::uint32_t toldBytes = expectedBytes(engine, stream.handle(), endBytes);
    if (request.feed) {
        // The reader cannot see the later rewrite, so it gets sizes up front.
        const auto told = wavHeader(format, toldBytes);
        if (!request.feed(told.data(), told.size())) return {false, "The reader stopped", 0};
    }
    std::int64_t written = 0;
    // toldBytes becomes copyPcm's feedLeft, so the reader gets no byte past the announced size.
    if (!copyPcm(engine, stream.handle(), endBytes, out, cancel, written, request, toldBytes))
        return {false, cancel.load() ? "Cancelled" : "Cannot write " + partPath, 0};
    say(request, "Complete stretch...");
    say(request,
        request.deckNumber == 2 ? "Complete and saving stretch ..." : "Saving stretch ...");
    // The on-disk header carries the count actually written, which can differ from toldBytes.
    const auto header = wavHeader(format, static_cast<std::uint32_t>(written));
    out.seekp(0);
    out.write(header.data(), header.size());
    out.close();
    if (!out) return {false, "Cannot write " + partPath, 0};
    // For example, 44100 Hz × 2 channels × 16 bits / 8 = 176,400 bytes a second, so 5,292,000
    // bytes hold 30 s.
    const double byteRate = double(format.sampleRate) * format.channels * format.bitsPerSample / 8;
    return {true, {}, written, byteRate > 0 ? double(written) / byteRate : 0};
}

} // namespace

std::array<char, kHeaderBytes> wavHeader(const WavFormat& format, std::uint32_t dataBytes) {
    std::array<char, kHeaderBytes> header{};
    const auto text = [&](std::size_t at, const char* four) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = four[i];
    };
    // For example, 16-bit stereo gives 4 bytes per frame and 176,400 bytes a second at 44,100 Hz.
    const auto blockAlign = static_cast<std::uint16_t>(format.bitsPerSample * format.channels / 8);
    text(0, "RIFF");
    // The RIFF size counts everything after its own 8 bytes: data plus 36.
    put32(header, 4, dataBytes + kHeaderBytes - 8);
    text(8, "WAVE");
    text(12, "fmt ");
    // A 16-byte fmt chunk, and format 1 (PCM) on the next line.
    put32(header, 16, 16);
    put16(header, 20, 1);
    put16(header, 22, static_cast<std::uint16_t>(format.channels));
    put32(header, 24, static_cast<std::uint32_t>(format.sampleRate));
    put32(header, 28, static_cast<std::uint32_t>(format.sampleRate) * blockAlign);
    put16(header, 32, blockAlign);
    put16(header, 34, static_cast<std::uint16_t>(format.bitsPerSample));
    text(36, "data");
    put32(header, 40, dataBytes);
    return header;
}

WavFormat wavFormatOf(audio::AudioEngine& engine, audio::Handle stream) {
    WavFormat format;
    // Whatever the engine does not report keeps the default of 2 channels, 44,100 Hz and 16 bits;
    // samples are 8-bit only when the stream is flagged so.
    if (const auto info = engine.channelInfo(stream)) {
        format.channels = info->channels;
        format.bitsPerSample = (info->flags & audio::kSample8Bits) ? 8 : 16;
    }
    if (const auto rate = engine.attribute(stream, audio::Attribute::Frequency))
        format.sampleRate = static_cast<int>(*rate);
    return format;
}

TempWavResult writeTempWav(audio::AudioEngine& engine, const TempWavRequest& request,
                           const std::atomic<bool>& cancel) {
    namespace fs = std::filesystem;
    const std::string partPath = request.target + ".part";
    std::error_code ignored;
    // Removed first, so that a failed write leaves no stale file under the target name.
    fs::remove(request.target, ignored);
    TempWavResult result = writeInto(engine, request, partPath, cancel);
    if (result.ok) {
        std::error_code error;
        // A failed rename turns the result into a failure, so the .part file is removed below.
        fs::rename(partPath, request.target, error);
        if (error) result = {false, "Cannot write " + request.target + ": " + error.message(), 0};
    }
    // A failed write says nothing more: the job it belongs to ends and gives the caption back.
    if (!result.ok)
        fs::remove(partPath, ignored);
    else
        say(request, {});
    return result;
}

} // namespace corvala::tempo
