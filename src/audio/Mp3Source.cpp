#include "audio/DecoderSupport.h"
#include "audio/SyncFreeRun.h"

#include <mpg123.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace corvala::audio::detail {

namespace {

bool isFrameHeader(const unsigned char* bytes) {
    const int version = (bytes[1] >> 3) & 0x3;
    const int layer = (bytes[1] >> 1) & 0x3;
    const int bitrate = bytes[2] >> 4;
    const int rate = (bytes[2] >> 2) & 0x3;
    return bytes[0] == 0xff && (bytes[1] & 0xe0) == 0xe0 && version != 1 && layer != 0 &&
           bitrate != 0xf && rate != 0x3;
}

class Mp3Source final : public Source {
  public:
    Mp3Source(mpg123_handle* handle, int sampleRate, int channels, std::int64_t length,
              bool cutShort)
        : handle_(handle), sampleRate_(sampleRate), channels_(channels), length_(length),
          cutShort_(cutShort), frameSamples_(std::max(mpg123_spf(handle), 1)) {}
    ~Mp3Source() override { mpg123_delete(handle_); }
    Mp3Source(const Mp3Source&) = delete;
    Mp3Source& operator=(const Mp3Source&) = delete;

    int sampleRate() const override { return sampleRate_; }
    int channels() const override { return channels_; }
    std::int64_t lengthFrames() const override { return length_; }
    bool cutShort() const override { return cutShort_; }

    std::int64_t read(float* interleaved, std::int64_t frames) override {
        const std::int64_t wanted = std::clamp<std::int64_t>(frames, 0, length_ - position_);
        std::int64_t got = 0;
        while (got < wanted && !ended_) {
            float* out = interleaved + got * channels_;
            got += silenceDue_ > 0 ? fillSilence(out, wanted - got) : decode(out, wanted - got);
        }
        position_ += got;
        return got;
    }

    bool seek(std::int64_t frame) override {
        if (frame < 0 || frame > length_ ||
            mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) < 0) {
            return false;
        }
        position_ = frame;
        silenceDue_ = 0;
        ended_ = false;
        return true;
    }

  private:
    // Decodes up to `frames` frames into `out`; sets ended_ when the stream ends or fails.
    std::int64_t decode(float* out, std::int64_t frames) {
        const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(channels_);
        std::size_t done = 0;
        const int result = mpg123_read(handle_, reinterpret_cast<unsigned char*>(out),
                                       static_cast<std::size_t>(frames) * frameBytes, &done);
        // On a format change, what came before it is in `out` already, in the stream's format.
        if (result == MPG123_NEW_FORMAT) {
            ended_ = !formatUnchanged() && !skipForeignFrames();
        } else if (result != MPG123_OK || done == 0) {
            ended_ = true;
        }
        return static_cast<std::int64_t>(done / frameBytes);
    }

    // Random bytes in a damaged stretch pass for frame headers of other rates and channel
    // counts now and then, and libmpg123 would decode that garbage in the other format.
    // Decodes and drops frames until the stream's own format comes back, and owes silence for
    // them: the length and the seek index count them as frames of the stream, so positions
    // after the damage stay where seeks put them. False when the file ends (or fails) first.
    bool skipForeignFrames() {
        const off_t firstDropped = mpg123_tellframe(handle_);
        for (;;) {
            std::size_t done = 0;
            const int result =
                mpg123_read(handle_, reinterpret_cast<unsigned char*>(dropped_.data()),
                            dropped_.size() * sizeof(float), &done);
            if (result == MPG123_NEW_FORMAT && formatUnchanged()) {
                const off_t dropped = mpg123_tellframe(handle_) - firstDropped;
                silenceDue_ = std::max<std::int64_t>(dropped, 0) * frameSamples_;
                return true;
            }
            if (result != MPG123_NEW_FORMAT && (result != MPG123_OK || done == 0)) {
                return false;
            }
        }
    }

    std::int64_t fillSilence(float* out, std::int64_t frames) {
        const std::int64_t count = std::min(frames, silenceDue_);
        std::fill_n(out, count * channels_, 0.0f);
        silenceDue_ -= count;
        return count;
    }

    // A stream that switches rate or channel count midway is not one this source can carry on.
    bool formatUnchanged() {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        return mpg123_getformat(handle_, &rate, &channels, &encoding) == MPG123_OK &&
               rate == sampleRate_ && channels == channels_;
    }

    mpg123_handle* handle_;
    // Room for one frame of the largest layout (1152 samples, stereo), kept from the open so
    // reading never allocates.
    std::array<float, 1152 * 2> dropped_{};
    int sampleRate_;
    int channels_;
    std::int64_t length_;
    bool cutShort_;
    std::int64_t position_ = 0;
    std::int64_t frameSamples_;   // samples per channel in each of the stream's frames
    std::int64_t silenceDue_ = 0; // frames owed for foreign frames dropped
    bool ended_ = false;
};

// libmpg123 reads every frame with reads of its own; through stdio's buffer the frame header
// scan at open takes a fifth of the time. The file ends for it where the audio does.
struct AudioFile {
    std::FILE* stream;
    std::optional<std::int64_t> end; // none: at the file's own end
};

mpg123_ssize_t readFile(void* handle, void* buffer, std::size_t bytes) {
    auto* file = static_cast<AudioFile*>(handle);
    if (file->end) {
        const std::int64_t left = *file->end - ::ftello(file->stream);
        bytes = static_cast<std::size_t>(std::clamp<std::int64_t>(left, 0, std::int64_t(bytes)));
    }
    const std::size_t got = std::fread(buffer, 1, bytes, file->stream);
    return got == 0 && std::ferror(file->stream) ? -1 : static_cast<mpg123_ssize_t>(got);
}

off_t seekFile(void* handle, off_t offset, int whence) {
    auto* file = static_cast<AudioFile*>(handle);
    if (whence == SEEK_END && file->end) {
        offset += static_cast<off_t>(*file->end);
        whence = SEEK_SET;
    }
    return ::fseeko(file->stream, offset, whence) == 0 ? ::ftello(file->stream) : -1;
}

void closeFile(void* handle) {
    auto* file = static_cast<AudioFile*>(handle);
    std::fclose(file->stream);
    delete file;
}

// The file as libmpg123 reads it; null when it cannot be opened. mpg123_close (and so
// mpg123_delete) closes it.
AudioFile* openBuffered(mpg123_handle* handle, const std::string& path) {
    std::FILE* stream = std::fopen(path.c_str(), "rbe");
    if (!stream) {
        return nullptr;
    }
    if (mpg123_replace_reader_handle(handle, readFile, seekFile, closeFile) != MPG123_OK) {
        std::fclose(stream);
        return nullptr;
    }
    auto* file = new AudioFile{stream, findAudioEnd(stream)};
    return mpg123_open_handle(handle, file) == MPG123_OK ? file : nullptr;
}

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using HandlePtr = std::unique_ptr<mpg123_handle, HandleDeleter>;

HandlePtr newHandle() {
    // A no-op since libmpg123 1.27, still required by older versions.
    static const bool initialised = mpg123_init() == MPG123_OK;
    if (!initialised) {
        return nullptr;
    }
    HandlePtr handle(mpg123_new(nullptr, nullptr));
    if (!handle) {
        return nullptr;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // The default gives up after 1 KiB without a frame header, so a damaged stretch (a bad
    // sector, a broken download) would end the track there, both in the length scan and in
    // playback. Searching on to the next good frame plays the rest, as other players do.
    mpg123_param(handle.get(), MPG123_RESYNC_LIMIT, -1, 0.0);
    // 32-bit float at the file's own rate and channel count, nothing else.
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    }
    return handle;
}

// Layer III frames borrow bits from up to 511 (MPEG-1) or 255 (MPEG-2/2.5) bytes of earlier
// frames. At low bitrates that reaches back many frames; decoding too few of them before a
// seek point gives garbage for the first frames after it. Each extra frame costs about 7 us.
void decodeEnoughBeforeSeeks(mpg123_handle* handle) {
    mpg123_frameinfo info{};
    const bool mpeg1 = mpg123_info(handle, &info) == MPG123_OK && info.version == MPG123_1_0;
    mpg123_param(handle, MPG123_PREFRAMES, mpeg1 ? 12 : 24, 0.0);
}

// A damaged stream can pass the header checks and still decode nothing.
bool firstFramesDecode(mpg123_handle* handle, int channels) {
    std::vector<float> probe(1152 * static_cast<std::size_t>(channels));
    std::size_t done = 0;
    int result = MPG123_NEW_FORMAT;
    while (result == MPG123_NEW_FORMAT) {
        result = mpg123_read(handle, reinterpret_cast<unsigned char*>(probe.data()),
                             probe.size() * sizeof(float), &done);
    }
    return done > 0 && mpg123_seek(handle, 0, SEEK_SET) == 0;
}

} // namespace

MpegStart mpegStart(const std::string& path) {
    std::array<unsigned char, 4> head{};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) {
        return MpegStart::None;
    }
    if (std::memcmp(head.data(), "ID3", 3) == 0) {
        return MpegStart::Tagged;
    }
    return isFrameHeader(head.data()) ? MpegStart::Frame : MpegStart::None;
}

std::unique_ptr<Source> openMp3Source(const std::string& path, EngineError& error) {
    error = EngineError::NotAudio;
    HandlePtr handle = newHandle();
    if (!handle) {
        error = EngineError::Memory;
        return nullptr;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    const AudioFile* file = openBuffered(handle.get(), path);
    if (!file || mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK ||
        encoding != MPG123_ENC_FLOAT_32 || rate <= 0 || channels <= 0) {
        return nullptr;
    }
    decodeEnoughBeforeSeeks(handle.get());
    // The Info frame's count can be stale or missing; walking the frame headers is exact and
    // also fills the seek index, for sample-accurate seeks.
    if (mpg123_scan(handle.get()) != MPG123_OK) {
        return nullptr;
    }
    const off_t length = mpg123_length(handle.get());
    if (length <= 0 || !firstFramesDecode(handle.get(), channels)) {
        return nullptr;
    }
    error = EngineError::Ok;
    return std::make_unique<Mp3Source>(handle.release(), static_cast<int>(rate), channels,
                                       static_cast<std::int64_t>(length), file->end.has_value());
}

} // namespace corvala::audio::detail
