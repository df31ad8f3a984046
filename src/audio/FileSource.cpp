#include "audio/DecoderSupport.h"
#include "audio/Source.h"

#include <sndfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace corvala::audio {

namespace detail {

bool checkReadableFile(const std::string& path, std::uintmax_t& size, EngineError& error) {
    struct stat status {};
    // stat before open: opening a FIFO for reading would block until a writer appears.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        error = EngineError::FileOpen;
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = EngineError::FileOpen;
        return false;
    }
    ::close(fd);
    size = static_cast<std::uintmax_t>(status.st_size);
    if (size == 0) {
        error = EngineError::NotAudio;
        return false;
    }
    return true;
}

} // namespace detail

namespace {

constexpr std::size_t kOggPageHeader = 27;
constexpr std::size_t kOggMaxPage = kOggPageHeader + 255 + 255 * 255;

std::int64_t readLittleEndian64(const unsigned char* bytes) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return static_cast<std::int64_t>(value);
}

// The size of the Ogg page starting at `at`, or 0 when the page is not complete in `bytes`.
std::size_t completeOggPage(const std::vector<unsigned char>& bytes, std::size_t at) {
    if (at + kOggPageHeader > bytes.size()) {
        return 0;
    }
    const std::size_t segments = bytes[at + 26];
    if (at + kOggPageHeader + segments > bytes.size()) {
        return 0;
    }
    std::size_t size = kOggPageHeader + segments;
    for (std::size_t i = 0; i < segments; ++i) {
        size += bytes[at + kOggPageHeader + i];
    }
    return at + size <= bytes.size() ? size : 0;
}

// The end position of the last complete Ogg Vorbis page near the end of the file: the frame
// count of a file cut short, whose last page libsndfile does not accept as an end.
std::int64_t lastOggGranule(const std::string& path, std::uintmax_t fileSize) {
    const std::size_t tailSize =
        static_cast<std::size_t>(std::min<std::uintmax_t>(fileSize, 2 * kOggMaxPage));
    std::vector<unsigned char> tail(tailSize);
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(fileSize - tailSize));
    in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tailSize));
    tail.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));

    std::int64_t granule = -1;
    for (std::size_t at = 0; at + 4 <= tail.size(); ++at) {
        if (std::memcmp(&tail[at], "OggS", 4) != 0) {
            continue;
        }
        const std::size_t size = completeOggPage(tail, at);
        if (size == 0) {
            continue;
        }
        const std::int64_t pageGranule = readLittleEndian64(&tail[at + 6]);
        if (pageGranule >= 0) {
            granule = pageGranule;
        }
        at += size - 1;
    }
    return granule;
}

// Frames decoded and dropped before a seek's target in a codec whose blocks overlap (Vorbis,
// Opus): straight after a seek its first block is only half there.
constexpr std::int64_t kOverlapPreroll = 4096;

bool blocksOverlap(const SF_INFO& info) {
    const int codec = info.format & SF_FORMAT_SUBMASK;
    return codec == SF_FORMAT_VORBIS || codec == SF_FORMAT_OPUS;
}

class SndfileSource final : public Source {
  public:
    SndfileSource(SNDFILE* file, int fd, const SF_INFO& info, std::int64_t length)
        : file_(file), fd_(fd), info_(info), length_(length) {
        if (blocksOverlap(info)) preroll_.resize(std::size_t(kOverlapPreroll * info.channels));
    }
    ~SndfileSource() override {
        sf_close(file_);
        ::close(fd_);
    }
    SndfileSource(const SndfileSource&) = delete;
    SndfileSource& operator=(const SndfileSource&) = delete;

    int sampleRate() const override { return info_.samplerate; }
    int channels() const override { return info_.channels; }
    std::int64_t lengthFrames() const override { return length_; }

    std::int64_t read(float* interleaved, std::int64_t frames) override {
        const std::int64_t wanted = std::clamp<std::int64_t>(frames, 0, length_ - position_);
        if (wanted == 0) {
            return 0;
        }
        const sf_count_t got = sf_readf_float(file_, interleaved, wanted);
        if (got <= 0) {
            return 0;
        }
        position_ += got;
        return got;
    }

    bool seek(std::int64_t frame) override {
        if (frame < 0 || frame > length_) {
            return false;
        }
        const std::int64_t before =
            std::min<std::int64_t>(frame, std::int64_t(preroll_.size()) / info_.channels);
        if (sf_seek(file_, frame - before, SEEK_SET) < 0 ||
            (before > 0 && sf_readf_float(file_, preroll_.data(), before) != before)) {
            return false;
        }
        position_ = frame;
        return true;
    }

  private:
    SNDFILE* file_;
    int fd_;
    SF_INFO info_;
    std::int64_t length_;
    std::int64_t position_ = 0;
    std::vector<float> preroll_; // the dropped frames' room, made once
};

bool isMpegContainer(const SF_INFO& info) {
    return (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
}

// The frame count from the headers; -1 when libsndfile could not tell.
std::int64_t headerLength(const std::string& path, const SF_INFO& info, std::uintmax_t size) {
    if (info.frames >= 0 && info.frames < SF_COUNT_MAX) {
        return info.frames;
    }
    const int container = info.format & SF_FORMAT_TYPEMASK;
    const int codec = info.format & SF_FORMAT_SUBMASK;
    if (container == SF_FORMAT_OGG && codec == SF_FORMAT_VORBIS) {
        return lastOggGranule(path, size);
    }
    return -1;
}

// Some damaged files open but decode nothing; they are not audio to the engine.
bool firstFramesDecode(SNDFILE* file, const SF_INFO& info) {
    constexpr sf_count_t kProbeFrames = 256;
    std::vector<float> probe(static_cast<std::size_t>(kProbeFrames * info.channels));
    const sf_count_t got = sf_readf_float(file, probe.data(), kProbeFrames);
    return got > 0 && sf_seek(file, 0, SEEK_SET) == 0;
}

std::unique_ptr<Source> openWithSndfile(const std::string& path, std::uintmax_t size,
                                        EngineError& error) {
    // Opened by descriptor, so that libsndfile cannot go by the name: given a name ending in
    // .mp3 it takes nearly any content for MPEG audio.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = EngineError::FileOpen;
        return nullptr;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    if (!file) {
        ::close(fd);
        error = sf_error(nullptr) == SF_ERR_SYSTEM ? EngineError::FileOpen : EngineError::NotAudio;
        return nullptr;
    }
    // MPEG audio that libmpg123 refused is not decoded here either.
    const std::int64_t length = isMpegContainer(info) ? -1 : headerLength(path, info, size);
    if (length <= 0 || info.channels <= 0 || info.samplerate <= 0 ||
        !firstFramesDecode(file, info)) {
        sf_close(file);
        ::close(fd);
        error = EngineError::NotAudio;
        return nullptr;
    }
    return std::make_unique<SndfileSource>(file, fd, info, length);
}

} // namespace

std::unique_ptr<Source> openFileSource(const std::string& path, EngineError& error) {
    std::uintmax_t size = 0;
    if (!detail::checkReadableFile(path, size, error)) {
        return nullptr;
    }
    // libsndfile trusts MP3 length estimates and stops reading at them, which cuts VBR files
    // without an Info frame short; MPEG audio therefore goes to libmpg123 directly.
    const auto start = detail::mpegStart(path);
    if (start != detail::MpegStart::None) {
        if (auto mp3 = detail::openMp3Source(path, error)) {
            error = EngineError::Ok;
            return mp3;
        }
        // A frame header that libmpg123 could not follow may be another codec's (ADTS AAC).
        if (start == detail::MpegStart::Frame) {
            auto other = detail::openFfmpegSource(path, error);
            if (other) {
                error = EngineError::Ok;
            }
            return other;
        }
    }
    auto source = openWithSndfile(path, size, error);
    if (!source && error == EngineError::NotAudio) {
        source = detail::openFfmpegSource(path, error);
    }
    if (source) {
        error = EngineError::Ok;
    }
    return source;
}

} // namespace corvala::audio
