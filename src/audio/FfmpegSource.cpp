// Decoding through FFmpeg's libraries for what libsndfile and libmpg123 do not read: AAC and ALAC
// in MP4/M4A, ADTS AAC, WMA, and whatever else libavformat knows. The best audio stream of the
// file is decoded on one thread (no codec threads: a deck's decoder must not spawn workers) into
// interleaved floats at the file's own rate; the engine resamples as it does every source.
//
// Lengths come from the container (the stream's duration, which already leaves out the encoder
// delay and padding of a gapless MP4), and decoding gives exactly that many frames. Seeks land on
// the exact frame: the demuxer seeks to a packet somewhat before it, the decoder runs up to it
// and what comes before it is dropped.

#include "audio/DecoderSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <vector>

namespace corvala::audio::detail {

namespace {

// Decoded before a seek's target and dropped, so that a codec whose frames overlap (AAC, WMA)
// has its state back by the target.
constexpr double kSeekPrerollSec = 0.1;
// The most a codec's last block may fall short of the container's length.
constexpr double kMostPaddingSec = 0.1;
// A container whose probe is this unsure is not taken for audio: random bytes can look like an
// elementary stream to a probe that tries hard enough.
constexpr int kLeastProbeScore = AVPROBE_SCORE_MAX / 4;

void quietLibraries() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

template <typename T> float toFloat(T value) {
    if constexpr (std::is_same_v<T, std::uint8_t>) return (float(value) - 128.0f) / 128.0f;
    if constexpr (std::is_same_v<T, std::int16_t>) return float(value) / 32768.0f;
    if constexpr (std::is_same_v<T, std::int32_t>) return float(double(value) / 2147483648.0);
    if constexpr (std::is_same_v<T, std::int64_t>)
        return float(double(value) / 9223372036854775808.0);
    if constexpr (std::is_same_v<T, float>) return value;
    if constexpr (std::is_same_v<T, double>) return float(value);
}

// The frame's first `channels` channels, interleaved into `out` (`stride` floats a frame), in
// one pass over the output: it is written once, where the caller reads it.
template <typename T>
void interleave(const AVFrame& frame, bool planar, int channels, int stride, float* out) {
    const int count = frame.nb_samples;
    const auto plane = [&frame](int c) {
        return reinterpret_cast<const T*>(frame.extended_data[c]);
    };
    if (!planar) {
        const T* in = plane(0);
        const int step = frame.ch_layout.nb_channels;
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c)
                out[i * stride + c] = toFloat(in[i * step + c]);
    } else if (channels == 2 && stride == 2) { // stereo, nearly every track: a loop that vectorises
        const T* left = plane(0);
        const T* right = plane(1);
        for (int i = 0; i < count; ++i) {
            out[2 * i] = toFloat(left[i]);
            out[2 * i + 1] = toFloat(right[i]);
        }
    } else {
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c)
                out[i * stride + c] = toFloat(plane(c)[i]);
    }
}

void interleaveFrame(const AVFrame& frame, int channels, int stride, float* out) {
    const auto format = AVSampleFormat(frame.format);
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
        return interleave<std::uint8_t>(frame, planar, channels, stride, out);
    case AV_SAMPLE_FMT_S16:
        return interleave<std::int16_t>(frame, planar, channels, stride, out);
    case AV_SAMPLE_FMT_S32:
        return interleave<std::int32_t>(frame, planar, channels, stride, out);
    case AV_SAMPLE_FMT_S64:
        return interleave<std::int64_t>(frame, planar, channels, stride, out);
    case AV_SAMPLE_FMT_FLT:
        return interleave<float>(frame, planar, channels, stride, out);
    case AV_SAMPLE_FMT_DBL:
        return interleave<double>(frame, planar, channels, stride, out);
    default: // no such format in a decoder's output: the frame stays silent
        for (int i = 0; i < frame.nb_samples; ++i)
            std::fill_n(out + i * stride, channels, 0.0f);
        return;
    }
}

class FfmpegSource final : public Source {
  public:
    ~FfmpegSource() override {
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        avformat_close_input(&format_);
    }

    // Ok, or why the file is not audio the engine can play.
    EngineError open(const std::string& path);

    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }
    std::int64_t lengthFrames() const override { return length_; }

    // A decoded frame that fits what is still asked for goes straight into the caller's buffer;
    // only one that straddles the end of the request waits in the pending samples.
    std::int64_t read(float* interleaved, std::int64_t frames) override {
        std::int64_t done = 0;
        frames = std::min(frames, length_ - position_);
        while (done < frames) {
            if (pendingAt_ == pendingFrames()) {
                dropPending();
                if (!receiveFrame()) {
                    if (!padTail(frames - done)) break;
                } else if (fitsDirectly(frames - done)) {
                    done += takeFrame(interleaved + done * channels_);
                    continue;
                } else {
                    appendFrame();
                }
            }
            const std::int64_t take = std::min(frames - done, pendingFrames() - pendingAt_);
            std::memcpy(interleaved + done * channels_, pending_.data() + pendingAt_ * channels_,
                        std::size_t(take * channels_) * sizeof(float));
            pendingAt_ += take;
            done += take;
        }
        position_ += done;
        return done;
    }

    bool seek(std::int64_t frame) override {
        if (frame < 0 || frame > length_) return false;
        const AVStream& stream = *format_->streams[stream_];
        const auto preroll =
            std::max<std::int64_t>(0, frame - std::int64_t(kSeekPrerollSec * rate_));
        const std::int64_t target = firstPts_ + av_rescale_q(preroll, {1, rate_}, stream.time_base);
        // Timestamps coarser than a frame (ASF counts milliseconds) cannot say where a decoded
        // block starts: those files are decoded from their start up to the frame.
        const bool fine = stream.time_base.num == 1 && stream.time_base.den >= rate_;
        if (preroll == 0 || !fine ||
            av_seek_frame(format_, stream_, target, AVSEEK_FLAG_BACKWARD) < 0)
            return seekFromStart(frame);
        restartDecoder(-1); // where it landed, the first timestamp says
        fillTo(frame);
        // Landed after the target (a demuxer that could not go back far enough): start over.
        if (pendingStart_ > frame) return seekFromStart(frame);
        return landOn(frame);
    }

  private:
    // A codec that ends a little short of the container's length (its last block not filled)
    // ends in silence there, so that the length and the end agree. A file that ends far short
    // of it was cut: it ends where its audio does.
    bool padTail(std::int64_t wanted) {
        const std::int64_t missing = length_ - pendingStart_;
        if (missing <= 0 || missing > std::int64_t(kMostPaddingSec * rate_)) return false;
        pending_.assign(std::size_t(std::min(wanted, missing) * channels_), 0.0f);
        nextFrame_ = pendingStart_ + pendingFrames();
        return true;
    }
    std::int64_t pendingFrames() const { return std::int64_t(pending_.size()) / channels_; }
    // Forgets the pending samples; the next decoded ones start where they ended.
    void dropPending() {
        pendingStart_ += pendingFrames();
        pending_.clear();
        pendingAt_ = 0;
    }
    void restartDecoder(std::int64_t nextFrame) {
        avcodec_flush_buffers(codec_);
        ended_ = flushed_ = false;
        pending_.clear();
        pendingAt_ = 0;
        nextFrame_ = pendingStart_ = nextFrame;
    }
    // Decodes until the pending samples hold `frame`, dropping whole frames before it.
    void fillTo(std::int64_t frame) {
        while (pendingFrames() == 0 || pendingStart_ + pendingFrames() <= frame) {
            if (pendingFrames() > 0) dropPending();
            if (!decodeMore()) return;
        }
    }
    bool landOn(std::int64_t frame) {
        pendingAt_ = std::clamp<std::int64_t>(frame - pendingStart_, 0, pendingFrames());
        position_ = frame;
        return true;
    }
    // The file opened afresh: a demuxer that trims the encoder delay (MP4's edit list) does so
    // only on its first pass, not after a seek back to the start.
    bool seekFromStart(std::int64_t frame) {
        FfmpegSource fresh;
        if (fresh.open(path_) != EngineError::Ok) return false;
        std::swap(format_, fresh.format_);
        std::swap(codec_, fresh.codec_);
        std::swap(packet_, fresh.packet_);
        std::swap(frame_, fresh.frame_);
        pending_ = std::move(fresh.pending_);
        pendingStart_ = 0;
        pendingAt_ = 0;
        nextFrame_ = fresh.nextFrame_;
        ended_ = fresh.ended_;
        flushed_ = fresh.flushed_;
        fillTo(frame);
        return landOn(frame);
    }

    // Appends the next decoded frame to the pending samples; false at the end of the stream.
    bool decodeMore() {
        if (!receiveFrame()) return false;
        appendFrame();
        return true;
    }

    // The next decoded frame into frame_; false at the end of the stream.
    bool receiveFrame() {
        while (true) {
            const int received = avcodec_receive_frame(codec_, frame_);
            if (received == 0) return true;
            if (received != AVERROR(EAGAIN) || flushed_) return false;
            feedPacket();
        }
    }

    // Whether the received frame can go to the caller as it is: it starts where the pending
    // samples end (not the first after a seek, whose place its timestamp says), fits the
    // `room` left and fills every channel.
    bool fitsDirectly(std::int64_t room) const {
        return nextFrame_ >= 0 && frame_->nb_samples <= room &&
               frame_->ch_layout.nb_channels >= channels_;
    }

    // The received frame, interleaved into `out`; its frame count.
    std::int64_t takeFrame(float* out) {
        const int count = frame_->nb_samples;
        interleaveFrame(*frame_, channels_, channels_, out);
        nextFrame_ += count;
        pendingStart_ = nextFrame_;
        av_frame_unref(frame_);
        return count;
    }

    // One packet of our stream to the decoder, or the flush at the end. A packet the decoder
    // refuses (damage) is skipped: what follows may decode. An encrypted packet ends the stream:
    // decoded without its key it would be noise.
    void feedPacket() {
        while (!ended_) {
            if (av_read_frame(format_, packet_) < 0) {
                ended_ = true;
                break;
            }
            const bool ours = packet_->stream_index == stream_;
            if (ours && av_packet_get_side_data(packet_, AV_PKT_DATA_ENCRYPTION_INFO, nullptr)) {
                encrypted_ = ended_ = true;
                av_packet_unref(packet_);
                break;
            }
            if (ours) avcodec_send_packet(codec_, packet_);
            av_packet_unref(packet_);
            if (ours) return;
        }
        avcodec_send_packet(codec_, nullptr);
        flushed_ = true;
    }

    void appendFrame() {
        const AVStream& stream = *format_->streams[stream_];
        const std::int64_t pts = frame_->best_effort_timestamp;
        if (nextFrame_ < 0) {
            nextFrame_ = pts == AV_NOPTS_VALUE
                             ? 0
                             : av_rescale_q(pts - firstPts_, stream.time_base, {1, rate_});
            pendingStart_ = nextFrame_;
        }
        const int count = frame_->nb_samples;
        const std::size_t at = pending_.size();
        pending_.resize(at + std::size_t(count) * std::size_t(channels_), 0.0f);
        interleaveFrame(*frame_, std::min(frame_->ch_layout.nb_channels, channels_), channels_,
                        pending_.data() + at);
        nextFrame_ += count;
        av_frame_unref(frame_);
    }

    EngineError openStream();
    std::int64_t headerLength() const;
    std::int64_t countedLength() const;

    std::string path_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    int rate_ = 0, channels_ = 0;
    std::int64_t length_ = 0;
    std::int64_t firstPts_ = 0;  // the stream's first timestamp: frame 0
    std::int64_t position_ = 0;  // the next frame read() hands out
    std::int64_t nextFrame_ = 0; // the frame the next decoded sample is; -1 right after a seek
    std::vector<float> pending_; // decoded frames pendingStart_ … nextFrame_ - 1
    std::int64_t pendingStart_ = 0;
    std::int64_t pendingAt_ = 0;
    bool ended_ = false, flushed_ = false;
    bool encrypted_ = false; // a packet of the stream came with its encryption's details
};

// The sample entries of an encrypted MP4 stream: the iTunes store's FairPlay ("drms") and
// common encryption ("enca"). The demuxer still names the codec inside, but its packets are
// ciphertext.
bool encryptedEntry(const AVStream& stream) {
    const std::uint32_t tag = stream.codecpar->codec_tag;
    return tag == MKTAG('d', 'r', 'm', 's') || tag == MKTAG('e', 'n', 'c', 'a') ||
           av_stream_get_side_data(&stream, AV_PKT_DATA_ENCRYPTION_INIT_INFO, nullptr);
}

EngineError FfmpegSource::open(const std::string& path) {
    quietLibraries();
    path_ = path;
    // Only the local file, under its own name: a name such as "http:x" or "concat:a|b" must
    // not make FFmpeg reach out to the network or to other files.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const std::string url = "file:" + path;
    const int opened = avformat_open_input(&format_, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return EngineError::NotAudio;
    // Tracker modules have a decoder of their own, which renders them at the device's rate.
    if (format_->probe_score < kLeastProbeScore ||
        std::strcmp(format_->iformat->name, "libopenmpt") == 0)
        return EngineError::NotAudio;
    return openStream();
}

// A file that holds audio, but protected or in a codec without a decoder, says so: its owner
// learns why it does not play rather than that it is "corrupt".
EngineError FfmpegSource::openStream() {
    if (avformat_find_stream_info(format_, nullptr) < 0) return EngineError::NotAudio;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream_ < 0) return EngineError::NotAudio;
    const AVStream& stream = *format_->streams[stream_];
    if (encryptedEntry(stream)) return EngineError::Protected;
    const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!decoder) return EngineError::Codec;
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_ || avcodec_parameters_to_context(codec_, stream.codecpar) < 0)
        return EngineError::Memory;
    codec_->thread_count = 1;
    if (avcodec_open2(codec_, decoder, nullptr) < 0) return EngineError::Codec;
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!packet_ || !frame_) return EngineError::Memory;
    rate_ = codec_->sample_rate;
    channels_ = codec_->ch_layout.nb_channels;
    if (rate_ <= 0 || channels_ <= 0) return EngineError::NotAudio;
    firstPts_ = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
    length_ = headerLength();
    // Some damaged or protected files open but decode nothing: they are not audio to the engine.
    if (length_ > 0 && decodeMore()) return EngineError::Ok;
    return encrypted_ ? EngineError::Protected : EngineError::NotAudio;
}

std::int64_t FfmpegSource::headerLength() const {
    const AVStream& stream = *format_->streams[stream_];
    if (format_->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) return countedLength();
    if (stream.duration > 0 && stream.duration != AV_NOPTS_VALUE)
        return av_rescale_q(stream.duration, stream.time_base, {1, rate_});
    if (format_->duration > 0) return av_rescale(format_->duration, rate_, AV_TIME_BASE);
    return 0;
}

// A raw stream (ADTS AAC) has no length in its headers, only a guess from the bit rate: its
// packets are counted, which reads the file once without decoding it.
std::int64_t FfmpegSource::countedLength() const {
    const AVStream& stream = *format_->streams[stream_];
    std::int64_t duration = 0;
    while (av_read_frame(format_, packet_) >= 0) {
        if (packet_->stream_index == stream_) duration += packet_->duration;
        av_packet_unref(packet_);
    }
    if (av_seek_frame(format_, stream_, firstPts_, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(format_, stream_, INT64_MIN, firstPts_, firstPts_, 0) < 0)
        return 0;
    return av_rescale_q(duration, stream.time_base, {1, rate_});
}

} // namespace

std::unique_ptr<Source> openFfmpegSource(const std::string& path, EngineError& error) {
    auto source = std::make_unique<FfmpegSource>();
    error = source->open(path);
    return error == EngineError::Ok ? std::move(source) : nullptr;
}

} // namespace corvala::audio::detail
