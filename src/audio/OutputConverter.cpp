#include "audio/OutputConverter.h"

namespace corvala::audio {

namespace {
// Half the filter's length in mix frames: at 44.1 kHz its transition band lies above 20 kHz and
// its images sit some 90 dB down, for about 0.7 ms of delay.
constexpr unsigned kHalfLength = 32;
} // namespace

OutputConverter::OutputConverter(int mixRate, int cardRate, int maxCardFrames)
    : mixPerCardFrame_(double(mixRate) / std::max(cardRate, 1)),
      maxMixFrames_(static_cast<int>(std::ceil(maxCardFrames * mixPerCardFrame_)) + 2),
      mix_(static_cast<std::size_t>(maxMixFrames_) * 2) {
    ready_ = cardRate >= mixRate &&
             resampler_.setup(static_cast<unsigned>(mixRate), static_cast<unsigned>(cardRate), 2,
                              kHalfLength) == 0;
    if (!ready_) return;
    // Prime the filter with silence so the first card frame is the first mix frame, not a
    // half-filter's worth of zeros late.
    resampler_.inp_count = static_cast<unsigned>(resampler_.inpsize() / 2 - 1);
    resampler_.inp_data = nullptr;
    resampler_.out_count = 1u << 20; // as many as come out; they are not kept
    resampler_.out_data = nullptr;
    resampler_.process();
    resampler_.inp_count = 0;
}

} // namespace corvala::audio
