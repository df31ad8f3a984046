/*
 * Builds the effect of the requested type for a stream's sample rate and channel count, or returns
 * null.
 */
#include "audio/Effect.h"
#include "audio/effects/ChorusEffect.h"
#include "audio/effects/EchoEffect.h"
#include "audio/effects/ParamEqEffect.h"

namespace corvala::audio {

std::unique_ptr<Effect> createEffect(EffectType type, int sampleRate, int channels) {
    // Each effect sizes its lines or history from these, so non-positive values are refused.
    if (sampleRate <= 0 || channels <= 0) return nullptr;
    switch (type) {
    case EffectType::Chorus:
        return std::make_unique<ChorusEffect>(sampleRate, channels);
    case EffectType::Echo:
        return std::make_unique<EchoEffect>(sampleRate, channels);
    case EffectType::ParamEq:
        return std::make_unique<ParamEqEffect>(sampleRate, channels);
    }
    return nullptr;
}

} // namespace corvala::audio
