#include "audio/DecoderSupport.h"
#include "audio/Source.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <vector>

namespace corvala::audio {

namespace {

constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
// libopenmpt loads a module whole into memory. Real modules, samples and all, are at most tens
// of megabytes; a bigger file with a module's header is damaged or not a module, and reading
// it would take as much memory as it is large.
constexpr std::uintmax_t kMaxModuleBytes = 64 * 1024 * 1024;

void discardLog(const char*, void*) {}

class ModuleSource final : public Source {
  public:
    ModuleSource(openmpt_module* module, int sampleRate, std::int64_t length)
        : module_(module), sampleRate_(sampleRate), length_(length) {}
    ~ModuleSource() override { openmpt_module_destroy(module_); }
    ModuleSource(const ModuleSource&) = delete;
    ModuleSource& operator=(const ModuleSource&) = delete;

    int sampleRate() const override { return sampleRate_; }
    int channels() const override { return 2; }
    std::int64_t lengthFrames() const override { return length_; }

    std::int64_t read(float* interleaved, std::int64_t frames) override {
        const std::int64_t wanted = std::clamp<std::int64_t>(frames, 0, length_ - position_);
        std::int64_t got = 0;
        while (got < wanted) {
            const std::size_t rendered = openmpt_module_read_interleaved_float_stereo(
                module_, sampleRate_, static_cast<std::size_t>(wanted - got),
                interleaved + got * 2);
            if (rendered == 0) {
                break;
            }
            got += static_cast<std::int64_t>(rendered);
        }
        position_ += got;
        return got;
    }

    bool seek(std::int64_t frame) override {
        if (frame < 0 || frame > length_) {
            return false;
        }
        const std::int64_t at = seekToRowAtOrBefore(frame);
        render(frame - at);
        position_ = frame;
        return true;
    }

  private:
    // libopenmpt seeks to the start of a row, the one at or after the target. Steps back until
    // the row is not after the target; returns the frame libopenmpt landed on.
    std::int64_t seekToRowAtOrBefore(std::int64_t frame) {
        const double target = double(frame) / sampleRate_;
        std::int64_t at = setPosition(target);
        for (double back = 0.02; at > frame && back < 2 * target; back *= 2) {
            at = setPosition(std::max(0.0, target - back));
        }
        return std::min(at, frame);
    }

    std::int64_t setPosition(double seconds) {
        return std::llround(openmpt_module_set_position_seconds(module_, seconds) * sampleRate_);
    }

    // Renders and drops `frames` frames, to move from a row start to the exact frame.
    void render(std::int64_t frames) {
        std::array<float, 2048> scratch{};
        while (frames > 0) {
            const auto chunk = std::min<std::int64_t>(frames, scratch.size() / 2);
            const std::size_t rendered = openmpt_module_read_interleaved_float_stereo(
                module_, sampleRate_, static_cast<std::size_t>(chunk), scratch.data());
            if (rendered == 0) {
                return;
            }
            frames -= static_cast<std::int64_t>(rendered);
        }
    }

    openmpt_module* module_;
    int sampleRate_;
    std::int64_t length_;
    std::int64_t position_ = 0;
};

std::vector<char> readHead(const std::string& path, std::uintmax_t size) {
    const auto wanted =
        std::min<std::uintmax_t>(size, openmpt_probe_file_header_get_recommended_size());
    std::vector<char> bytes(static_cast<std::size_t>(wanted));
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// libopenmpt loads nearly anything given the chance; only files whose header it recognises
// are taken as modules.
bool probablyModule(const std::string& path, std::uintmax_t size) {
    const auto head = readHead(path, size);
    return openmpt_probe_file_header(OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, head.data(),
                                     head.size(), size, discardLog, nullptr, nullptr, nullptr,
                                     nullptr, nullptr) == OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS;
}

std::vector<char> readAll(const std::string& path, std::uintmax_t size) {
    std::vector<char> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

openmpt_module* loadModule(const std::vector<char>& bytes) {
    openmpt_module* module =
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), discardLog, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr);
    if (module) {
        openmpt_module_set_repeat_count(module, 0);
        // The default fades out past the song's end, which would not match its length.
        openmpt_module_ctl_set_text(module, "play.at_end", "stop");
        // Without this a seek leaves the samples already sounding at the wrong place.
        openmpt_module_ctl_set_boolean(module, "seek.sync_samples", 1);
    }
    return module;
}

} // namespace

std::unique_ptr<Source> openModuleSource(const std::string& path, int sampleRate,
                                         EngineError& error) {
    if (sampleRate < kMinRate || sampleRate > kMaxRate) {
        error = EngineError::Parameter;
        return nullptr;
    }
    std::uintmax_t size = 0;
    if (!detail::checkReadableFile(path, size, error)) {
        return nullptr;
    }
    error = EngineError::NotAudio;
    if (size > kMaxModuleBytes || !probablyModule(path, size)) {
        return nullptr;
    }
    openmpt_module* module = loadModule(readAll(path, size));
    if (!module) {
        return nullptr;
    }
    const double seconds = openmpt_module_get_duration_seconds(module);
    const auto length = static_cast<std::int64_t>(std::llround(seconds * sampleRate));
    if (!(seconds > 0.0) || length <= 0) {
        openmpt_module_destroy(module);
        return nullptr;
    }
    error = EngineError::Ok;
    return std::make_unique<ModuleSource>(module, sampleRate, length);
}

} // namespace corvala::audio
