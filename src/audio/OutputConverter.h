#pragma once
// Carries the engine's mix to a sound card that runs at another rate (48 or 96 kHz): a
// fixed-ratio, band-limited converter between the mix and the card's buffer. The mix is made in
// pieces as the converter asks for them, so a card buffer costs one mix of about the same length,
// and what the converter has not used yet waits for the next buffer.
//
// Constructed before the stream starts (it allocates); convert() runs in the device callback
// and neither locks nor allocates.

#include <zita-resampler/resampler.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvala::audio {

class OutputConverter {
  public:
    // `maxCardFrames`: the longest buffer the card will ask for. Only rates at or above the
    // mix's are taken (the choices a DJ gets); false from ready() otherwise.
    OutputConverter(int mixRate, int cardRate, int maxCardFrames);
    OutputConverter(const OutputConverter&) = delete;
    OutputConverter& operator=(const OutputConverter&) = delete;

    bool ready() const { return ready_; }
    // Mix frames the filter holds back between the mix and the card.
    int delayMixFrames() const { return ready_ ? resampler_.inpsize() / 2 : 0; }

    // Fills `frames` stereo frames of `out` at the card's rate; `mix(float* stereo, int frames)`
    // renders the next frames of the mix.
    template <class Mix> void convert(float* out, int frames, Mix&& mix) {
        resampler_.out_data = out;
        resampler_.out_count = static_cast<unsigned>(frames);
        while (resampler_.out_count > 0) {
            if (resampler_.inp_count == 0) {
                const int wanted = std::clamp(
                    static_cast<int>(std::ceil(resampler_.out_count * mixPerCardFrame_)) + 1, 1,
                    maxMixFrames_);
                mix(mix_.data(), wanted);
                resampler_.inp_data = mix_.data();
                resampler_.inp_count = static_cast<unsigned>(wanted);
            }
            resampler_.process();
        }
    }

  private:
    Resampler resampler_;
    double mixPerCardFrame_;
    int maxMixFrames_;
    std::vector<float> mix_; // the piece of mix the converter is working through
    bool ready_ = false;
};

} // namespace corvala::audio
