#include "render/WavWriter.h"

#include <sndfile.h>

#include <algorithm>

namespace corvala::render {

WavWriter::~WavWriter() {
    close();
}

std::string WavWriter::open(const std::string& path) {
    close();
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return sf_strerror(nullptr);
    file_ = file;
    written_ = 0;
    return {};
}

bool WavWriter::write(const std::int16_t* samples, int frames) {
    const std::int64_t wanted = std::min<std::int64_t>(frames, limit_ - written_);
    if (!file_ || wanted <= 0) return true;
    const sf_count_t done = sf_writef_short(static_cast<SNDFILE*>(file_), samples, wanted);
    written_ += done;
    return done == wanted;
}

void WavWriter::close() {
    if (file_) sf_close(static_cast<SNDFILE*>(file_));
    file_ = nullptr;
}

} // namespace corvala::render
