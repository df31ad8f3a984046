// Decoding through the engine's sources against libsndfile alone, and the cost of opening a
// file to learn its length against decoding it. The files are five minutes of 44.1 kHz stereo,
// written once per run.

#include "audio/Source.h"
#include "support/Fixtures.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fx = corvala::testing;
using corvala::audio::EngineError;
using corvala::audio::openFileSource;

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// 13 230 000 frames per channel.
constexpr std::int64_t kFrames = 5 * 60 * kRate;
// Frames asked for per read; buffers hold this many frames of every channel.
constexpr std::int64_t kChunk = 65536;

// Built once through files(). dir is declared first so it exists before the constructor writes
// into it through write().
struct BenchFiles {
    fx::TempDir dir;
    std::string mp3;
    std::string ogg;
    std::string flac;
    std::string m4a;

    BenchFiles() {
        // A tone under noise, so the encoders spend bits like they would on music.
        auto samples = fx::sine(kRate, kChannels, kFrames, 440.0, 0.4);
        // A fixed seed gives identical files on every run: noise of ±0.2 over a sine of amplitude
        // 0.4.
        std::mt19937 random(1);
        std::uniform_real_distribution<float> noise(-0.2f, 0.2f);
        for (auto& sample : samples) {
            sample += noise(random);
        }
        mp3 = write("five-minutes.mp3", fx::FixtureFormat::Mp3, samples);
        ogg = write("five-minutes.ogg", fx::FixtureFormat::Ogg, samples);
        flac = write("five-minutes.flac", fx::FixtureFormat::Flac, samples);
        // The WAV only feeds ffmpeg for the 256 kbit/s AAC file. That step needs an ffmpeg
        // executable, and any non-zero exit status throws.
        const auto wav = write("five-minutes.wav", fx::FixtureFormat::Wav16, samples);
        m4a = dir.file("five-minutes.m4a");
        const std::string encode =
            "ffmpeg -v error -y -i '" + wav + "' -c:a aac -b:a 256k '" + m4a + "'";
        if (std::system(encode.c_str()) != 0) {
            throw std::runtime_error("ffmpeg could not encode five-minutes.m4a");
        }
    }

    std::string write(const std::string& name, fx::FixtureFormat format,
                      const std::vector<float>& samples) const {
        const auto path = dir.file(name);
        if (!fx::writeAudio(path, format, kRate, kChannels, samples)) {
            throw std::runtime_error("libsndfile could not write " + name);
        }
        return path;
    }
};

const BenchFiles& files() {
    // A function-local static, so the files are written on the first benchmark's call. A write
    // failure throws out of that benchmark.
    static const BenchFiles instance;
    return instance;
}

// Seconds per iteration of each benchmark's last run, for the ratios of the ones after it.
std::map<std::string, double>& secondsPerIteration() {
    // Keyed by the name each benchmark passes in; a later run under the same name overwrites the
    // entry.
    static std::map<std::string, double> seconds;
    return seconds;
}

// Times its whole scope, starting from construction through start_. Its destructor records wall
// seconds per iteration under the name. A state that ran no iterations records nothing, which
// avoids a division by zero.
class Stopwatch {
  public:
    Stopwatch(benchmark::State& state, std::string name) : state_(state), name_(std::move(name)) {}
    ~Stopwatch() {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
        if (state_.iterations() > 0) {
            secondsPerIteration()[name_] = elapsed.count() / double(state_.iterations());
        }
    }

  private:
    benchmark::State& state_;
    std::string name_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Sets `counter` to this benchmark's time over the time recorded for `other`, if it ran.
void ratioTo(benchmark::State& state, const std::string& self, const std::string& other,
             const std::string& counter) {
    const auto& seconds = secondsPerIteration();
    const auto mine = seconds.find(self);
    const auto theirs = seconds.find(other);
    // If either benchmark is missing from the map, for example filtered out, or the divisor is
    // zero, the counter is simply not set. For 1.2 s against 1.0 s it reads 1.2.
    if (mine != seconds.end() && theirs != seconds.end() && theirs->second > 0) {
        state.counters[counter] = mine->second / theirs->second;
    }
}

std::int64_t decodeWithEngine(const std::string& path, std::vector<float>& buffer) {
    EngineError error = EngineError::Ok;
    const auto source = openFileSource(path, error);
    if (!source) {
        throw std::runtime_error("the engine could not open " + path);
    }
    std::int64_t total = 0;
    // Loops until a read returns 0 frames. The total counts frames, not samples.
    while (const std::int64_t got = source->read(buffer.data(), kChunk)) {
        total += got;
    }
    return total;
}

std::int64_t decodeWithSndfile(const std::string& path, std::vector<float>& buffer) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        throw std::runtime_error("libsndfile could not open " + path);
    }
    std::int64_t total = 0;
    // sf_readf_float counts whole frames, like the engine's read, so the totals compare directly.
    while (const sf_count_t got = sf_readf_float(file, buffer.data(), kChunk)) {
        total += got;
    }
    sf_close(file);
    return total;
}

// A plain libavcodec decode: every frame decoded and touched, nothing converted.
std::int64_t decodeWithFfmpeg(const std::string& path, std::vector<float>& buffer) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0) {
        throw std::runtime_error("libavformat could not open " + path);
    }
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
    // Limits libavcodec to one decoding thread.
    codec->thread_count = 1;
    avcodec_open2(codec, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::int64_t total = 0;
    // Takes every frame the decoder has ready. nb_samples counts samples per channel, so the total
    // is in frames. Copying the first sample into buffer makes each decoded frame be read.
    auto drain = [&] {
        while (avcodec_receive_frame(codec, frame) == 0) {
            total += frame->nb_samples;
            buffer[0] = reinterpret_cast<const float*>(frame->extended_data[0])[0];
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream) {
            avcodec_send_packet(codec, packet);
            drain();
        }
        av_packet_unref(packet);
    }
    // A null packet puts the decoder into draining mode. The final drain collects the frames it
    // was still holding.
    avcodec_send_packet(codec, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return total;
}

template <typename Decode>
void decodeBenchmark(benchmark::State& state, const std::string& path, Decode decode,
                     const std::string& name) {
    // Allocated once, outside the timed loop, and reused by every decode.
    std::vector<float> buffer(static_cast<std::size_t>(kChunk * kChannels));
    std::int64_t frames = 0;
    {
        Stopwatch stopwatch(state, name);
        for (auto _ : state) {
            frames += decode(path, buffer);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    // frames sums over all iterations. kIsRate divides it by the measured time to give frames per
    // second.
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

void openLengthBenchmark(benchmark::State& state, const std::string& path, const std::string& name,
                         const std::string& fullDecode) {
    {
        Stopwatch stopwatch(state, name);
        for (auto _ : state) {
            EngineError error = EngineError::Ok;
            const auto source = openFileSource(path, error);
            benchmark::DoNotOptimize(source ? source->lengthFrames() : -1);
        }
    }
    ratioTo(state, name, fullDecode, "share_of_full_decode");
}

void BM_DecodeMp3Engine(benchmark::State& state) {
    decodeBenchmark(state, files().mp3, decodeWithEngine, "mp3-engine");
}

void BM_DecodeMp3Sndfile(benchmark::State& state) {
    decodeBenchmark(state, files().mp3, decodeWithSndfile, "mp3-sndfile");
    // The ratio divides the engine time recorded earlier by this benchmark's own, so a value above
    // 1 means the engine was slower than libsndfile.
    ratioTo(state, "mp3-engine", "mp3-sndfile", "engine_over_sndfile");
}

void BM_DecodeOggEngine(benchmark::State& state) {
    decodeBenchmark(state, files().ogg, decodeWithEngine, "ogg-engine");
}

void BM_DecodeOggSndfile(benchmark::State& state) {
    decodeBenchmark(state, files().ogg, decodeWithSndfile, "ogg-sndfile");
    ratioTo(state, "ogg-engine", "ogg-sndfile", "engine_over_sndfile");
}

void BM_DecodeM4aEngine(benchmark::State& state) {
    decodeBenchmark(state, files().m4a, decodeWithEngine, "m4a-engine");
}

void BM_DecodeM4aFfmpeg(benchmark::State& state) {
    decodeBenchmark(state, files().m4a, decodeWithFfmpeg, "m4a-ffmpeg");
    // Engine time over libavcodec time for the same file, read from the map after this run is
    // recorded.
    ratioTo(state, "m4a-engine", "m4a-ffmpeg", "decode_vs_ffmpeg");
}

void BM_DecodeFlacEngine(benchmark::State& state) {
    decodeBenchmark(state, files().flac, decodeWithEngine, "flac-engine");
}

void BM_DecodeFlacFfmpeg(benchmark::State& state) {
    decodeBenchmark(state, files().flac, decodeWithFfmpeg, "flac-ffmpeg");
    ratioTo(state, "flac-engine", "flac-ffmpeg", "decode_vs_ffmpeg");
}

void BM_OpenLengthMp3(benchmark::State& state) {
    // Divides by the time stored under "mp3-engine" by BM_DecodeMp3Engine.
    openLengthBenchmark(state, files().mp3, "mp3-open-length", "mp3-engine");
}

void BM_OpenLengthOgg(benchmark::State& state) {
    openLengthBenchmark(state, files().ogg, "ogg-open-length", "ogg-engine");
}

// Registered in this order on purpose: each ratio needs the benchmark it divides by to have
// run first.
BENCHMARK(BM_DecodeMp3Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMp3Sndfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOggEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOggSndfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeM4aEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeM4aFfmpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFlacEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFlacFfmpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLengthMp3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLengthOgg)->Unit(benchmark::kMillisecond);

} // namespace
