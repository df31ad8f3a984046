// The engine on the manual clock: positions, rates, links, slides, DSP order, effects, data,
// levels, recording and bad input, checked sample by sample against what the fixtures hold.

#include "audio/AudioEngine.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <thread>

using namespace corvala::audio;
using corvala::testing::FixtureFormat;
using corvala::testing::TempDir;
using corvala::testing::writeSine;

namespace {

constexpr int kRate = 44100;

// Each test gets a fresh engine on the manual clock, which moves only when render() asks for
// frames. Members are built before the constructor body runs, so the engine already exists when
// init is called. The engine is declared after the temp folder, so it is destroyed first, while
// its files are still there.
class ManualEngine : public ::testing::Test {
  protected:
    // EXPECT rather than ASSERT because a fatal gtest assertion cannot be used in a constructor; a
    // failed init is recorded and every later call then fails on its own.
    ManualEngine() { EXPECT_TRUE(engine.init(kDefaultDevice)); }

    // Advances the manual clock by the given number of frames on the default device and returns
    // the mix as interleaved stereo, so out[0] is the left and out[1] the right sample of the
    // first frame. On failure the failure is recorded and whatever out holds is returned.
    std::vector<float> render(int frames) {
        std::vector<float> out;
        EXPECT_TRUE(engine.renderManual(frames, kDefaultDevice, &out));
        return out;
    }
    // Converts the engine's byte position to frames: bytes divided by channels times bytes per
    // sample, which is 4 for a float stream and 2 otherwise. For example, 8000 bytes of a stereo
    // float stream is 8000 / (2 × 4) = 1000 frames. channelInfo is dereferenced without a check,
    // so the handle must be valid.
    std::int64_t framePosition(Handle channel) {
        auto info = engine.channelInfo(channel);
        return engine.position(channel) / (info->channels * (info->flags & kSampleFloat ? 4 : 2));
    }
    // A stereo float WAV of the given samples (identical on both sides).
    std::string writeMono(const std::string& name, const std::vector<float>& samples) {
        // Each value goes to both sides, so a mono signal sits equally left and right, which is
        // what the pan and level expectations below assume.
        std::vector<float> stereo;
        for (float s : samples) {
            stereo.push_back(s);
            stereo.push_back(s);
        }
        auto path = dir.file(name);
        EXPECT_TRUE(corvala::testing::writeAudio(path, FixtureFormat::WavFloat, kRate, 2, stereo));
        return path;
    }

    TempDir dir;
    // The manual clock is chosen through a designated initializer; without it the engine runs its
    // own threads, as the live test at the end does.
    AudioEngine engine{{.manualClock = true}};
};

// Root mean square of the interleaved samples from index from to the end. from counts samples, not
// frames, and at least one sample must lie after it, since the sum is divided by the number of
// samples counted.
float rms(const std::vector<float>& interleaved, std::size_t from = 0) {
    double sum = 0;
    for (std::size_t i = from; i < interleaved.size(); ++i)
        sum += interleaved[i] * interleaved[i];
    return static_cast<float>(std::sqrt(sum / double(interleaved.size() - from)));
}

// Largest absolute sample in the index range [from, to). to may run past the end because it is
// clamped to the size, and an empty range gives 0.
float peak(const std::vector<float>& interleaved, std::size_t from, std::size_t to) {
    float result = 0;
    for (std::size_t i = from; i < std::min(to, interleaved.size()); ++i)
        result = std::max(result, std::fabs(interleaved[i]));
    return result;
}

TEST_F(ManualEngine, LengthsAndPositionsAgreeWithTheFramesWrittenInEveryFormat) {
    struct Case {
        FixtureFormat format;
        const char* name;
        int channels;
    };
    const Case cases[] = {{FixtureFormat::Wav16, "a.wav", 2},
                          {FixtureFormat::WavFloat, "b.wav", 1},
                          {FixtureFormat::Flac, "c.flac", 2},
                          {FixtureFormat::Ogg, "d.ogg", 2},
                          {FixtureFormat::Mp3, "e.mp3", 2}};
    // 3 × 44100 + 123 = 132423 frames, so the length is not a whole number of seconds and no
    // rounding to seconds or to blocks can pass unnoticed.
    const std::int64_t frames = 3 * kRate + 123;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = writeSine(dir, c.name, c.format, kRate, c.channels, frames);
        // A decode stream is not mixed by the device but pulled with getData; with the float flag
        // its length and position count 4 bytes per sample.
        Handle decode = engine.streamCreateFile(path, kStreamDecode | kSampleFloat);
        ASSERT_NE(decode, 0u);
        // For stereo that is 8 bytes a frame, so the expected length is 132423 × 8 = 1059384
        // bytes.
        const std::int64_t bytesPerFrame = 4 * c.channels;
        EXPECT_EQ(engine.length(decode), frames * bytesPerFrame);
        // 132423 / 44100 ≈ 3.0028 s; bytesToSeconds must give this to within a nanosecond, so the
        // byte length has to be exact.
        EXPECT_NEAR(engine.bytesToSeconds(decode, engine.length(decode)), double(frames) / kRate,
                    1e-9);
        // The buffer holds 8192 frames. getData takes its size in bytes, hence size() × 4, and the
        // loop ends on the first read that returns zero or less.
        std::vector<float> buffer(8192 * c.channels);
        std::int64_t total = 0, got = 0;
        while ((got = engine.getData(decode, buffer.data(), buffer.size() * 4)) > 0)
            total += got;
        EXPECT_EQ(total, frames * bytesPerFrame);
        EXPECT_EQ(engine.position(decode), frames * bytesPerFrame);
        // Once a decode stream has been read to its end, it reports Stopped.
        EXPECT_EQ(engine.isActive(decode), Activity::Stopped);
        engine.streamFree(decode);

        // 16-bit streams count 2 bytes a sample; a playing stream's position is what was heard.
        Handle play = engine.streamCreateFile(path, 0);
        ASSERT_NE(play, 0u);
        // Without the float flag the stream counts 2 bytes a sample, so the same file is half the
        // float length.
        EXPECT_EQ(engine.length(play), frames * 2 * c.channels);
        engine.play(play);
        render(kRate);
        // One rendered second of a stereo 16-bit stream is 44100 × 2 × 2 = 176400 bytes.
        EXPECT_EQ(engine.position(play), std::int64_t{kRate} * 2 * c.channels);
        engine.streamFree(play);
    }
}

TEST_F(ManualEngine, FrequencyChangesTheSpeed) {
    auto path = writeSine(dir, "sine.wav", FixtureFormat::Wav16, kRate, 2, 4 * kRate);
    struct Case {
        float frequency;
        double speed;
    };
    // A frequency of 0 means the file's own rate, so speed 1 and a read-back of 44100. 88200
    // doubles the speed, 22050 halves it, and 44100 × 1.02 = 44982 plays 2 % fast.
    for (Case c : {Case{0, 1.0}, Case{88200, 2.0}, Case{22050, 0.5}, Case{44100 * 1.02f, 1.02}}) {
        SCOPED_TRACE(c.frequency);
        Handle channel = engine.streamCreateFile(path, kSampleFloat);
        ASSERT_TRUE(engine.setAttribute(channel, Attribute::Frequency, c.frequency));
        engine.play(channel);
        render(kRate);
        // After one second of output the channel has consumed kRate × speed frames, for example
        // 88200 at double speed, to within two frames.
        EXPECT_NEAR(double(framePosition(channel)), kRate * c.speed, 2.0);
        EXPECT_EQ(engine.attribute(channel, Attribute::Frequency),
                  c.frequency == 0 ? 44100.0f : c.frequency);
        engine.streamFree(channel);
    }
}

// The fixture is a mono float tone of 1000 Hz at amplitude 0.5 lasting two seconds. Each case sets
// a resample quality before it creates its channel.
TEST_F(ManualEngine, ResampledAudioKeepsItsPitchRatioInBothQualities) {
    // A 1 kHz sine at frequency 88200 must sound as 2 kHz, and at 33075 as 750 Hz, cleanly.
    auto path = writeSine(dir, "k.wav", FixtureFormat::WavFloat, kRate, 1, 2 * kRate, 1000, 0.5);
    struct Case {
        int quality;
        float frequency;
        double heardHz;
    };
    for (auto c :
         {Case{0, 88200, 2000}, Case{0, 33075, 750}, Case{1, 88200, 2000}, Case{1, 33075, 750}}) {
        // The last case sets quality 1 and leaves it there, which the check after the loop reads
        // back.
        engine.setConfig(ConfigOption::ResampleQuality, c.quality);
        Handle channel = engine.streamCreateFile(path, kSampleFloat);
        engine.setAttribute(channel, Attribute::Frequency, c.frequency);
        engine.play(channel);
        // 4096 frames give the engine more than the 2048 samples its FFT window needs.
        render(4096);
        float fft[1024];
        ASSERT_EQ(engine.getData(channel, fft, kDataFft2048), 4096);
        // Index of the strongest of the 1024 magnitude bins.
        const int bin = int(std::max_element(fft, fft + 1024) - fft);
        // A bin is 44100 / 2048 ≈ 21.5 Hz wide, so 2000 Hz falls at bin 92.9 and 750 Hz at bin
        // 34.8. A tolerance of one bin accepts the nearest one.
        EXPECT_NEAR(bin, c.heardHz * 2048 / kRate, 1.0) << c.quality << " " << c.frequency;
        EXPECT_NEAR(fft[bin], 0.5f, 0.1f);
        // Frames consumed scale with the rate ratio: 4096 × 88200 / 44100 = 8192, and 4096 × 33075
        // / 44100 = 3072.
        EXPECT_NEAR(double(framePosition(channel)), 4096 * c.frequency / kRate, 3.0);
        engine.streamFree(channel);
    }
    EXPECT_EQ(engine.config(ConfigOption::ResampleQuality), 1);
}

TEST_F(ManualEngine, LinkedChannelsStartOnTheSameSample) {
    // One second of silence with a single click on frame 0, so any offset between the two channels
    // would show as a second non-zero frame.
    std::vector<float> clicks(kRate, 0.0f);
    clicks[0] = 0.25f; // summed, still under full scale, where the master limiter acts
    auto path = writeMono("click.wav", clicks);
    Handle first = engine.streamCreateFile(path, kSampleFloat);
    Handle second = engine.streamCreateFile(path, kSampleFloat);
    // After the link, starting or pausing one channel does the same to the other, as the next
    // checks show from either side.
    ASSERT_TRUE(engine.setLink(first, second));
    // The clock moves while both channels are stopped; the clicks must still land on the first
    // frame after play, not 100 frames in.
    render(100); // nothing plays yet
    ASSERT_TRUE(engine.play(first));
    EXPECT_EQ(engine.isActive(second), Activity::Playing);
    auto out = render(1000);
    // Both clicks land on frame 0 of this render, summed.
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    // Index 2 onward, every sample after frame 0, must be silent, which proves both clicks were
    // mixed on the same frame.
    EXPECT_EQ(peak(out, 2, out.size()), 0.0f);
    EXPECT_EQ(framePosition(first), framePosition(second));

    // Pausing one pauses both; resuming goes on together.
    ASSERT_TRUE(engine.pauseChannel(second));
    EXPECT_EQ(engine.isActive(first), Activity::Paused);
    render(500);
    // The 500 paused frames did not move it; it stays at the 1000 played before.
    EXPECT_EQ(framePosition(first), 1000);
    engine.play(first);
    render(500);
    EXPECT_EQ(framePosition(first), 1500);
    EXPECT_EQ(framePosition(second), 1500);
}

TEST_F(ManualEngine, VolumeSlideReachesItsValueAtItsTime) {
    // Three seconds of constant 0.5, so every output sample is 0.5 times the volume heard at that
    // frame.
    auto path = writeMono("dc.wav", std::vector<float>(3 * kRate, 0.5f));
    Handle channel = engine.streamCreateFile(path, kSampleFloat);
    engine.setAttribute(channel, Attribute::Volume, 0.0f);
    engine.play(channel);
    render(1000);
    // The slide takes 1000 ms, which is 44100 frames from volume 0 to volume 1.
    ASSERT_TRUE(engine.slideAttribute(channel, Attribute::Volume, 1.0f, 1000));
    EXPECT_TRUE(engine.isSliding(channel, Attribute::Volume));
    auto halfway = render(kRate / 2);
    EXPECT_NEAR(halfway.back(), 0.25f, 0.01f); // half the slide: volume 0.5 of 0.5
    EXPECT_NEAR(*engine.attribute(channel, Attribute::Volume), 0.5f, 0.01f);
    // 22050 + 22049 = 44099 frames, one short of the slide's end, so the slide is still running
    // and the last sample is still below 0.5.
    auto rest = render(kRate / 2 - 1);
    EXPECT_TRUE(engine.isSliding(channel, Attribute::Volume));
    EXPECT_LT(rest.back(), 0.5f);
    // Two more frames pass frame 44100. The slide ends and lands exactly on 1, not on a rounded
    // sum of steps.
    render(2);
    EXPECT_FALSE(engine.isSliding(channel, Attribute::Volume));
    EXPECT_FLOAT_EQ(*engine.attribute(channel, Attribute::Volume), 1.0f);
}

// A crossfade is one slide of seconds: it must stay on its line to the sample (float steps
// added 350 000 times drifted by 1 %), and a slide sent right after a set starts from the set
// value, as if the set had been heard first.
TEST_F(ManualEngine, ALongSlideStaysOnItsLineAndStartsFromASetJustBeforeIt) {
    // Twelve seconds of constant 0.5, enough for both cases to run back to back on one channel.
    auto path = writeMono("dc.wav", std::vector<float>(12 * kRate, 0.5f));
    Handle channel = engine.streamCreateFile(path, kSampleFloat);
    engine.play(channel);
    render(1000);
    struct Case {
        const char* name;
        float set, to;
        int slideMs, renderMs;
        float heard; // the volume heard after renderMs
    };
    // Full to silence over 8 s, heard at 4 s, gives 0.5. In the second case, 0.2 to 0.6 over 1 s,
    // heard at 0.5 s, gives 0.4. The second case starts while the first slide is still running at
    // about 0.5; it must begin from the 0.2 just set.
    const Case cases[] = {{"8 s from full to silence, at half time", 1.0f, 0.0f, 8000, 4000, 0.5f},
                          {"from a set value, not from where it was", 0.2f, 0.6f, 1000, 500, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.setAttribute(channel, Attribute::Volume, c.set);
        engine.slideAttribute(channel, Attribute::Volume, c.to, c.slideMs);
        // Milliseconds to frames: 4000 ms is 176400 frames and 500 ms is 22050.
        const auto out = render(c.renderMs * kRate / 1000);
        // out.size() - 2 is the left sample of the last frame, expected to be 0.5 times the volume
        // on the line, to within 0.0005.
        EXPECT_NEAR(out[out.size() - 2], 0.5f * c.heard, 0.0005f);
    }
}

TEST_F(ManualEngine, VolumeAndPanShapeTheOutput) {
    auto path = writeMono("dc.wav", std::vector<float>(kRate, 0.5f));
    struct Case {
        float volume, pan, left, right;
    };
    // Pan lowers only the far side, and does so linearly: −1 silences the right, 1 silences the
    // left, and 0.5 halves the left (0.25) while the right stays at 0.5. At pan 0 both sides keep
    // the full volume.
    const Case cases[] = {{1, 0, 0.5f, 0.5f}, {0.5f, 0, 0.25f, 0.25f}, {1, -1, 0.5f, 0},
                          {1, 1, 0, 0.5f},    {1, 0.5f, 0.25f, 0.5f},  {0, 0, 0, 0}};
    for (const auto& c : cases) {
        Handle channel = engine.streamCreateFile(path, kSampleFloat);
        engine.setAttribute(channel, Attribute::Volume, c.volume);
        engine.setAttribute(channel, Attribute::Pan, c.pan);
        engine.play(channel);
        auto out = render(512);
        // The check is on frame 0, so volume and pan set before play must apply from the very
        // first sample.
        EXPECT_FLOAT_EQ(out[0], c.left) << c.volume << " " << c.pan;
        EXPECT_FLOAT_EQ(out[1], c.right) << c.volume << " " << c.pan;
        engine.streamFree(channel);
    }
}

TEST_F(ManualEngine, MasterVolumeAndPauseOfTheWholeDevice) {
    auto path = writeMono("dc.wav", std::vector<float>(kRate, 0.5f));
    Handle channel = engine.streamCreateFile(path, kSampleFloat);
    engine.play(channel);
    ASSERT_TRUE(engine.setVolume(0.5f));
    EXPECT_FLOAT_EQ(engine.volume(), 0.5f);
    // A 0.5 signal at master volume 0.5 gives 0.25.
    EXPECT_NEAR(render(1024).back(), 0.25f, 1e-6);
    ASSERT_TRUE(engine.pause());
    // The index range 0 to 1024 covers all 512 stereo frames of the render done while paused; all
    // of them must be silent.
    EXPECT_EQ(peak(render(512), 0, 1024), 0.0f);
    EXPECT_EQ(framePosition(channel), 1024); // a paused device does not advance
    ASSERT_TRUE(engine.start());
    render(512);
    // 1024 frames from before the pause plus 512 after the restart.
    EXPECT_EQ(framePosition(channel), 1536);
    ASSERT_TRUE(engine.stop());
    // Stopping the device also stops its channels.
    EXPECT_EQ(engine.isActive(channel), Activity::Stopped);
}

TEST_F(ManualEngine, DspCallbacksRunByPriorityOnFloatSamples) {
    auto path = writeSine(dir, "s.wav", FixtureFormat::Wav16, kRate, 2, kRate);
    Handle channel = engine.streamCreateFile(path, 0); // 16-bit stream: callbacks still get float
    std::vector<int> order;
    order.reserve(4); // the callbacks run in the render: they must not allocate
    float seenPeak = 0;
    // note(id) builds a DSP callback that records id on the first four calls of any callback and
    // keeps the peak of the float samples it is given.
    auto note = [&](int id) {
        return [&order, &seenPeak, id](float* s, int frames, int channels) {
            // The cap keeps order within its reserved four entries, so push_back never reallocates
            // inside the render.
            if (order.size() < 4) order.push_back(id);
            EXPECT_EQ(channels, 2);
            for (int i = 0; i < frames * channels; ++i)
                seenPeak = std::max(seenPeak, std::fabs(s[i]));
        };
    };
    engine.setDsp(channel, note(1), 1);
    engine.setDsp(channel, note(5), 5);
    Handle middle = engine.setDsp(channel, note(3), 3);
    // Priority 1 is already taken by the first callback; an equal priority runs in the order the
    // callbacks were added.
    engine.setDsp(channel, note(6), 1); // same priority as 1: runs after it
    engine.play(channel);
    render(256);
    // Higher priority runs first: 5, then 3, then the two at priority 1 in the order they were
    // added.
    EXPECT_EQ(order, (std::vector<int>{5, 3, 1, 6}));
    // A peak near 0.5 shows the 16-bit samples reach the callbacks on the float scale of −1 to 1.
    EXPECT_NEAR(seenPeak, 0.5f, 0.01f);

    ASSERT_TRUE(engine.removeDsp(channel, middle));
    // A second removal of the same handle fails, because the first one already took it.
    EXPECT_FALSE(engine.removeDsp(channel, middle));
    order.clear();
    render(1024);
    // 5, 1 and 6 are one pass through the chain without the removed callback. The final 5 is the
    // start of a later pass in the same 1024-frame render; the cap of four cuts the list there.
    EXPECT_EQ(order, (std::vector<int>{5, 1, 6, 5}));
}

TEST_F(ManualEngine, EqualiserBandRaisesItsFrequencyOnly) {
    struct Case {
        double hz;
        double minDb, maxDb;
    };
    // At the band's centre of 1000 Hz the gain must be close to the 15 dB set; at 60 Hz, far below
    // the band, it must stay within ±1 dB.
    for (Case c : {Case{1000, 14, 16}, Case{60, -1, 1}}) {
        // Amplitude 0.05 keeps the boosted tone under full scale: +15 dB is about ×5.6, which
        // gives 0.28.
        auto path = writeSine(dir, "eq.wav", FixtureFormat::WavFloat, kRate, 2, kRate, c.hz, 0.05);
        auto measure = [&](bool withBand) {
            Handle channel = engine.streamCreateFile(path, kSampleFloat);
            if (withBand) {
                Handle band = engine.setFx(channel, EffectType::ParamEq, 1);
                EXPECT_TRUE(engine.setFxParameters(band, ParamEqParams{1000, 18, 15}));
                auto params = std::get<ParamEqParams>(*engine.fxParameters(band));
                // The parameters read back are those just set, with the gain at 15 dB.
                EXPECT_FLOAT_EQ(params.gainDb, 15);
            }
            engine.play(channel);
            auto out = render(kRate / 2);
            engine.streamFree(channel);
            // The RMS skips the first quarter of the samples, so the band's start-up does not
            // count.
            return rms(out, kRate / 4);
        };
        // Ratio of boosted to plain RMS in decibels; for example, a ratio of 5.62 gives 20 ×
        // log10(5.62) ≈ 15 dB.
        const double gainDb = 20 * std::log10(measure(true) / measure(false));
        EXPECT_GT(gainDb, c.minDb) << c.hz;
        EXPECT_LT(gainDb, c.maxDb) << c.hz;
    }
}

TEST_F(ManualEngine, EchoRepeatsAfterItsDelay) {
    std::vector<float> click(kRate, 0.0f);
    click[0] = 1.0f;
    Handle channel = engine.streamCreateFile(writeMono("click.wav", click), kSampleFloat);
    Handle echo = engine.setFx(channel, EffectType::Echo, 1);
    ASSERT_NE(echo, 0u);
    // The expected repeats come kRate / 4 frames apart, the quarter second that matches the 250
    // values.
    ASSERT_TRUE(engine.setFxParameters(echo, EchoParams{50, 50, 250, 250, 0}));
    engine.play(channel);
    auto out = render(kRate / 2 + 100);
    // 11025 frames; interleaved stereo puts frame n at index 2n, hence the doubled indexes below.
    const std::size_t delay = kRate / 4;
    EXPECT_NEAR(out[0], 0.5f, 1e-4);               // dry half
    EXPECT_NEAR(out[2 * delay], 0.5f, 0.02f);      // first repeat
    // The second repeat is the first one fed back at half: 0.5 × 0.5 = 0.25.
    EXPECT_NEAR(out[4 * delay], 0.25f, 0.02f);     // fed back at 50 %
    // From index 4, past the click, to just before the first repeat, nothing above 0.01 may
    // appear.
    EXPECT_LT(peak(out, 4, 2 * delay - 4), 0.01f); // nothing in between
    // Chorus parameters do not fit an echo effect and are refused.
    EXPECT_FALSE(engine.setFxParameters(echo, ChorusParams{}));
}

TEST_F(ManualEngine, FftOfASinePeaksInItsBin) {
    // Expected bins are hz × 2048 / 44100: 20.5 for 441 Hz, 46.4 for 1000 Hz, and 232.2 for 5000
    // Hz.
    for (double hz : {441.0, 1000.0, 5000.0}) {
        Handle channel = engine.streamCreateFile(
            writeSine(dir, "f.wav", FixtureFormat::WavFloat, kRate, 2, kRate, hz, 0.5),
            kSampleFloat);
        engine.play(channel);
        render(4096);
        float fft[1024];
        ASSERT_EQ(engine.getData(channel, fft, kDataFft2048), 4096);
        const int bin = int(std::max_element(fft, fft + 1024) - fft);
        EXPECT_NEAR(bin, hz * 2048 / kRate, 1.0) << hz;
        EXPECT_NEAR(fft[bin], 0.5f, 0.2f) << hz;
        engine.streamFree(channel);
    }
}

TEST_F(ManualEngine, LevelsOfAKnownAmplitude) {
    std::vector<float> stereo;
    // A 441 Hz sine at 0.5 on the left and 0.25 on the right, so the two sides of the level
    // reading can be told apart.
    for (int i = 0; i < kRate; ++i) {
        const float s = static_cast<float>(std::sin(2 * M_PI * 441 * i / kRate));
        stereo.push_back(0.5f * s);
        stereo.push_back(0.25f * s);
    }
    auto path = dir.file("lr.wav");
    ASSERT_TRUE(corvala::testing::writeAudio(path, FixtureFormat::WavFloat, kRate, 2, stereo));

    Handle channel = engine.streamCreateFile(path, kSampleFloat);
    // A stream that is not playing reads 0.
    EXPECT_EQ(engine.level(channel), 0u); // not playing: nothing heard
    engine.play(channel);
    render(4096);
    std::uint32_t level = engine.level(channel);
    // The low 16 bits hold the left peak and the high 16 bits the right peak, on a scale where
    // full scale is 32768: 0.5 gives 16384 and 0.25 gives 8192.
    EXPECT_NEAR(double(level & 0xffff), 16384, 40);
    EXPECT_NEAR(double(level >> 16), 8192, 40);

    // On a decode stream each reading decodes 20 ms.
    Handle decode = engine.streamCreateFile(path, kStreamDecode | kSampleFloat);
    level = engine.level(decode);
    EXPECT_NEAR(double(level & 0xffff), 16384, 40);
    // Each reading on a decode stream takes 20 ms, which is 882 frames. At 2 channels × 4 bytes
    // that is 7056 bytes a reading.
    EXPECT_EQ(engine.position(decode), 882 * 2 * 4);
    engine.level(decode);
    EXPECT_EQ(engine.position(decode), 2 * 882 * 2 * 4);
}

TEST_F(ManualEngine, StreamsEndPauseResumeAndFreeThemselves) {
    // Half a second, which is 22050 frames.
    auto path = writeSine(dir, "short.wav", FixtureFormat::Wav16, kRate, 2, kRate / 2);
    Handle channel = engine.streamCreateFile(path, kSampleFloat);
    engine.play(channel);
    render(1000);
    ASSERT_TRUE(engine.pauseChannel(channel));
    EXPECT_EQ(engine.isActive(channel), Activity::Paused);
    render(1000);
    // The thousand paused frames left it at the 1000 played before the pause.
    EXPECT_EQ(framePosition(channel), 1000);
    engine.play(channel); // resumes, no restart
    // A full second is more than the 21050 frames left, so the stream ends and its position stops
    // on its last frame.
    render(kRate);
    EXPECT_EQ(engine.isActive(channel), Activity::Stopped);
    EXPECT_EQ(framePosition(channel), kRate / 2);

    // Seeking a playing stream: the next sample heard is the one sought.
    engine.setPosition(channel, 0);
    engine.play(channel);
    render(100);
    // 0.25 s is 11025 frames, or 88200 bytes at 8 bytes a stereo float frame. The seek happens
    // while the stream is playing.
    ASSERT_TRUE(engine.setPosition(channel, engine.secondsToBytes(channel, 0.25)));
    EXPECT_EQ(framePosition(channel), kRate / 4);
    render(100);
    EXPECT_EQ(framePosition(channel), kRate / 4 + 100);

    // Once it has played to its end, the engine frees the stream itself, so its handle becomes
    // invalid and calls on it fail with the Handle error.
    Handle autoFree = engine.streamCreateFile(path, kSampleFloat | kStreamAutoFree);
    engine.play(autoFree);
    render(kRate);
    EXPECT_EQ(engine.length(autoFree), -1);
    EXPECT_EQ(engine.lastError(), EngineError::Handle);
}

TEST_F(ManualEngine, ModulesPlayThroughMusicLoad) {
    auto path = dir.file("tiny.mod");
    ASSERT_TRUE(corvala::testing::writeBytes(path, corvala::testing::tinyModBytes()));
    // A module cannot be opened as a stream; only musicLoad accepts it.
    EXPECT_EQ(engine.streamCreateFile(path, kSampleFloat), 0u);
    Handle music = engine.musicLoad(path, kMusicPrescan | kMusicPosReset | kMusicRamps);
    ASSERT_NE(music, 0u);
    EXPECT_TRUE(engine.channelInfo(music)->isModule);
    EXPECT_GT(engine.length(music), 0);
    // A module handle is refused by streamFree; musicFree below frees it.
    EXPECT_FALSE(engine.streamFree(music)); // a module is freed as a module
    engine.play(music);
    // 2 × kRate samples cover the whole rendered second; some of it must be audible.
    EXPECT_GT(peak(render(kRate), 0, 2 * kRate), 0.01f);
    EXPECT_TRUE(engine.musicFree(music));
}

TEST_F(ManualEngine, RecordingReceivesTheMasterOutputAs16BitStereo) {
    auto path = writeMono("dc.wav", std::vector<float>(kRate, 0.5f));
    ASSERT_TRUE(engine.recordInit(kDefaultDevice));
    std::vector<std::int16_t> recorded;
    // The callback gets n frames of interleaved 16-bit stereo and keeps 2 × n values. With
    // kRecordPause the recording starts paused.
    Handle record = engine.recordStart(kRate, 2, kRecordPause, [&](const std::int16_t* s, int n) {
        recorded.insert(recorded.end(), s, s + 2 * n);
        return true;
    });
    ASSERT_NE(record, 0u);
    EXPECT_EQ(engine.isActive(record), Activity::Paused);
    Handle channel = engine.streamCreateFile(path, kSampleFloat);
    // Hard left, so the recording should hold 0.5 on the left and silence on the right.
    engine.setAttribute(channel, Attribute::Pan, -1);
    engine.play(channel);
    render(1000);
    EXPECT_TRUE(recorded.empty()); // paused
    engine.play(record);
    render(1000);
    // 1000 recorded frames make 2000 values.
    ASSERT_EQ(recorded.size(), 2000u);
    // 0.5 × 32768 = 16384, the 16-bit value of the left sample.
    EXPECT_EQ(recorded[0], 16384);
    EXPECT_EQ(recorded[1], 0);
    engine.stopChannel(record);
    render(1000);
    // After the recording is stopped, rendering delivers nothing more.
    EXPECT_EQ(recorded.size(), 2000u);
    EXPECT_EQ(engine.isActive(record), Activity::Stopped);
    EXPECT_TRUE(engine.recordFree());
}

TEST_F(ManualEngine, Id3v1BlockOfAnMp3) {
    auto path = writeSine(dir, "tagged.mp3", FixtureFormat::Mp3, kRate, 2, kRate);
    Handle untagged = engine.streamCreateFile(path, kStreamDecode);
    EXPECT_FALSE(engine.id3v1Tag(untagged).has_value());
    // An ID3v1 block is 128 bytes at the end of the file, beginning with "TAG". The title follows
    // it, and the last byte is the genre.
    std::vector<unsigned char> tag(128, 0);
    std::memcpy(tag.data(), "TAGSong title", 13);
    tag[127] = 17;
    // The block is appended to the end of the encoded MP3.
    std::ofstream(path, std::ios::app | std::ios::binary)
        .write(reinterpret_cast<const char*>(tag.data()), 128);
    Handle tagged = engine.streamCreateFile(path, kStreamDecode);
    ASSERT_NE(tagged, 0u);
    auto block = engine.id3v1Tag(tagged);
    ASSERT_TRUE(block.has_value());
    // The tag comes back as its raw 128 bytes; the title starts after the 3 bytes of "TAG".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->data()) + 3, 10), "Song title");
    EXPECT_EQ((*block)[127], 17);
}

TEST_F(ManualEngine, BadInputGivesHandleZeroAndItsError) {
    auto write = [&](const std::string& name, const std::string& bytes) {
        auto path = dir.file(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    auto good = writeSine(dir, "good.wav", FixtureFormat::Wav16, kRate, 2, kRate);
    auto wavBytes = [&] {
        std::ifstream in(good, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // The first 44 bytes of the good file form its WAV header and carry no audio. Index 8 starts
    // the "WAVE" form type of the RIFF header.
    std::string corruptWav = wavBytes.substr(0, 44);
    corruptWav[8] = 'X'; // no longer WAVE
    // A folder with an audio name cannot be opened as a file, so it fails like a missing one.
    std::filesystem::create_directory(dir.file("folder.mp3"));
    struct Case {
        std::string path;
        EngineError error;
    };
    const Case cases[] = {
        {dir.file("missing.mp3"), EngineError::FileOpen},
        {dir.file("folder.mp3"), EngineError::FileOpen},
        {write("empty.mp3", ""), EngineError::NotAudio},
        {write("text.mp3", std::string(5000, 'x') + "hello, this is not audio\n"),
         EngineError::NotAudio},
        {write("text.wav", "RIFF but not really a wave file at all\n"), EngineError::NotAudio},
        {write("corrupt.wav", corruptWav), EngineError::NotAudio},
        {write("track.cda", "RIFF\x24\0\0\0CDDAfmt "), EngineError::NotAudio},
    };
    for (const auto& c : cases) {
        // Each file must give the same error whether it is opened for playback, for decoding, or
        // as float with auto-free.
        for (std::uint32_t flags : {0u, kStreamDecode, kSampleFloat | kStreamAutoFree}) {
            EXPECT_EQ(engine.streamCreateFile(c.path, flags), 0u) << c.path;
            EXPECT_EQ(engine.lastError(), c.error) << c.path;
        }
        EXPECT_EQ(engine.musicLoad(c.path, kMusicPrescan), 0u) << c.path;
    }
    auto brokenMod = corvala::testing::tinyModBytes();
    // In a MOD file, bytes 1080 to 1083 hold the format signature. This overwrites it and cuts the
    // file to 1100 bytes.
    std::memcpy(brokenMod.data() + 1080, "XXXX", 4);
    brokenMod.resize(1100);
    auto modPath = dir.file("broken.mod");
    corvala::testing::writeBytes(modPath, brokenMod);
    EXPECT_EQ(engine.musicLoad(modPath, kMusicPrescan), 0u);
    // Only some error is required here, not a particular one.
    EXPECT_NE(engine.lastError(), EngineError::Ok);
}

TEST_F(ManualEngine, ATruncatedFileEndsItsStreamAndOthersPlayOn) {
    auto victim = writeSine(dir, "victim.wav", FixtureFormat::Wav16, kRate, 2, 4 * kRate);
    auto other = writeSine(dir, "other.wav", FixtureFormat::Wav16, kRate, 2, 4 * kRate);
    Handle doomed = engine.streamCreateFile(victim, kSampleFloat);
    Handle survivor = engine.streamCreateFile(other, kSampleFloat);
    engine.play(doomed);
    engine.play(survivor);
    render(kRate / 2);
    // The 44-byte header plus 44100 × 4 bytes leaves one second of 16-bit stereo. Half of it has
    // already been played.
    std::filesystem::resize_file(victim, 44 + kRate * 4); // one second of audio left
    // Two more seconds run past the cut, so the cut stream stops, while the other 4-second stream
    // is only 2.5 s in.
    render(2 * kRate);
    EXPECT_EQ(engine.isActive(doomed), Activity::Stopped);
    EXPECT_EQ(engine.isActive(survivor), Activity::Playing);
    // 1000 frames are 2000 samples; the surviving stream must still be heard.
    EXPECT_GT(peak(render(1000), 0, 2000), 0.1f);
}

TEST_F(ManualEngine, BadHandlesFailCleanly) {
    // A handle the engine never issued.
    const Handle bad = 12345;
    float buffer[1024];
    EXPECT_FALSE(engine.play(bad));
    EXPECT_EQ(engine.lastError(), EngineError::Handle);
    EXPECT_FALSE(engine.stopChannel(bad));
    EXPECT_FALSE(engine.pauseChannel(bad));
    EXPECT_EQ(engine.isActive(bad), Activity::Stopped);
    EXPECT_FALSE(engine.streamFree(bad));
    EXPECT_FALSE(engine.musicFree(bad));
    EXPECT_FALSE(engine.channelInfo(bad).has_value());
    EXPECT_FALSE(engine.setAttribute(bad, Attribute::Volume, 1));
    EXPECT_FALSE(engine.attribute(bad, Attribute::Volume).has_value());
    EXPECT_FALSE(engine.slideAttribute(bad, Attribute::Volume, 1, 100));
    EXPECT_EQ(engine.length(bad), -1);
    EXPECT_EQ(engine.position(bad), -1);
    EXPECT_FALSE(engine.setPosition(bad, 0));
    EXPECT_LT(engine.bytesToSeconds(bad, 100), 0);
    EXPECT_EQ(engine.secondsToBytes(bad, 1), -1);
    EXPECT_EQ(engine.getData(bad, buffer, sizeof buffer), -1);
    EXPECT_EQ(engine.getData(bad, buffer, kDataFft2048), -1);
    // All bits set marks failure, which keeps it apart from 0, the level of silence.
    EXPECT_EQ(engine.level(bad), 0xFFFFFFFFu);
    EXPECT_EQ(engine.setDsp(
                  bad, [](float*, int, int) {}, 1),
              0u);
    EXPECT_FALSE(engine.removeDsp(bad, 1));
    EXPECT_EQ(engine.setFx(bad, EffectType::Echo, 1), 0u);
    EXPECT_FALSE(engine.removeFx(bad, 1));
    EXPECT_FALSE(engine.setFxParameters(bad, EchoParams{}));
    EXPECT_FALSE(engine.fxParameters(bad).has_value());
    EXPECT_FALSE(engine.setLink(bad, bad + 1));
    EXPECT_FALSE(engine.setChannelDevice(bad, 0));
    EXPECT_FALSE(engine.id3v1Tag(bad).has_value());
    // After the whole series the error is still Handle.
    EXPECT_EQ(engine.lastError(), EngineError::Handle);

    // A freed handle is as bad as one that never was.
    auto path = writeSine(dir, "x.wav", FixtureFormat::Wav16, kRate, 2, 1000);
    Handle gone = engine.streamCreateFile(path, 0);
    ASSERT_TRUE(engine.streamFree(gone));
    EXPECT_FALSE(engine.play(gone));
    EXPECT_EQ(engine.lastError(), EngineError::Handle);
}

TEST_F(ManualEngine, DevicesAndChannelMoves) {
    // Device 0 is "No sound" and device 1 is "Default".
    EXPECT_EQ(engine.deviceInfo(0)->name, "No sound");
    EXPECT_EQ(engine.deviceInfo(1)->name, "Default");
    EXPECT_TRUE(engine.deviceInfo(kDefaultDevice)->initialised);
    EXPECT_FALSE(engine.init(kDefaultDevice));
    EXPECT_EQ(engine.lastError(), EngineError::Already);
    // Opening another device makes it current, and new streams go to the current device.
    ASSERT_TRUE(engine.init(kNoSoundDevice)); // a second device: the monitor
    EXPECT_EQ(engine.currentDevice(), kNoSoundDevice);

    // Under full scale together: the master limiter leaves them as they are.
    auto path = writeMono("dc.wav", std::vector<float>(kRate, 0.25f));
    Handle monitor = engine.streamCreateFile(path, kSampleFloat);
    EXPECT_EQ(engine.channelDevice(monitor), kNoSoundDevice);
    engine.setDevice(kDefaultDevice);
    Handle output = engine.streamCreateFile(path, kSampleFloat);
    engine.play(output);
    engine.play(monitor);
    // render mixes only the default device, so the stream on the no-sound device adds nothing:
    // 0.25.
    EXPECT_NEAR(render(512).back(), 0.25f, 1e-6); // the monitor copy is not on the output
    ASSERT_TRUE(engine.setChannelDevice(monitor, kDefaultDevice));
    // With both streams on the default device: 0.25 + 0.25 = 0.5.
    EXPECT_NEAR(render(512).back(), 0.5f, 1e-6);
    // The moved stream also advanced while it was on the no-sound device: 512 + 512 frames.
    EXPECT_EQ(framePosition(monitor), 1024);

    // Freeing a device frees its streams.
    ASSERT_TRUE(engine.free());
    EXPECT_EQ(engine.length(output), -1);
    EXPECT_FALSE(engine.init(7)); // no sound cards on the manual clock
    EXPECT_EQ(engine.lastError(), EngineError::Device);
}

} // namespace

namespace {

// The live engine with its threads, on the "No sound" device (no sound card needed): audio
// flows, positions follow what was consumed, and devices close cleanly.
TEST(LiveEngine, NoSoundDevicePlaysInRealTimeWithItsThreads) {
    TempDir dir;
    // Without manualClock the engine runs in real time on its own threads.
    AudioEngine engine;
    ASSERT_EQ(engine.deviceInfo(kNoSoundDevice)->name, "No sound");
    ASSERT_TRUE(engine.init(kNoSoundDevice));
    auto path = writeSine(dir, "s.wav", FixtureFormat::Wav16, kRate, 2, 3 * kRate);
    Handle channel = engine.streamCreateFile(path, kSampleFloat);
    ASSERT_TRUE(engine.play(channel));
    // After 300 ms of real time the position lies somewhere between the start and the end of the
    // 3-second stream.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto heard = engine.position(channel);
    EXPECT_GT(heard, 0);
    EXPECT_LT(heard, engine.length(channel));
    ASSERT_TRUE(engine.setPosition(channel, engine.secondsToBytes(channel, 2.0)));
    // Playback goes on after the seek, so the position may already be past 2 s.
    EXPECT_GE(engine.position(channel), engine.secondsToBytes(channel, 2.0));
    ASSERT_TRUE(engine.pauseChannel(channel));
    std::this_thread::sleep_for(std::chrono::milliseconds(30)); // a cycle under way ends
    const auto paused = engine.position(channel);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // While the stream is paused, its position stays where it was.
    EXPECT_EQ(engine.position(channel), paused);
    EXPECT_TRUE(engine.free());
    // After free() the stream's handle is invalid.
    EXPECT_EQ(engine.length(channel), -1);
}

} // namespace
