// AudioEngine: DSP callbacks and built-in effects.
#include "audio/Engine.h"

namespace corvala::audio {

Handle AudioEngine::setDsp(Handle channel, DspCallback callback, int priority) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    auto found = e.channel(channel);
    if (!found) return 0;
    if (!callback) {
        e.error = EngineError::Parameter;
        return 0;
    }
    const Handle handle = e.newHandle();
    {
        std::lock_guard channelLock(found->mutex);
        found->chain().addCallback(handle, priority, std::move(callback));
    }
    e.effects[handle] = {channel, false};
    e.ok();
    return handle;
} catch (...) {
    return engine_->caught(0);
}

bool AudioEngine::removeDsp(Handle channel, Handle dsp) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    auto found = e.channel(channel);
    if (!found) return false;
    auto slot = e.effects.find(dsp);
    if (slot == e.effects.end() || slot->second.channel != channel || slot->second.isEffect)
        return e.fail(EngineError::Handle);
    {
        // Once this returns the callback is not running and never runs again.
        std::lock_guard channelLock(found->mutex);
        found->chain().remove(dsp);
    }
    e.effects.erase(slot);
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

Handle AudioEngine::setFx(Handle channel, EffectType type, int priority) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    auto found = e.channel(channel);
    if (!found) return 0;
    const int rate = found->decodeOnly ? found->sourceRate : kSampleRate;
    auto effect = createEffect(type, rate, found->channels);
    if (!effect) {
        e.error = EngineError::Parameter;
        return 0;
    }
    const Handle handle = e.newHandle();
    {
        std::lock_guard channelLock(found->mutex);
        found->chain().addEffect(handle, priority, std::move(effect));
    }
    e.effects[handle] = {channel, true};
    e.ok();
    return handle;
} catch (...) {
    return engine_->caught(0);
}

bool AudioEngine::removeFx(Handle channel, Handle fx) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    auto found = e.channel(channel);
    if (!found) return false;
    auto slot = e.effects.find(fx);
    if (slot == e.effects.end() || slot->second.channel != channel || !slot->second.isEffect)
        return e.fail(EngineError::Handle);
    {
        std::lock_guard channelLock(found->mutex);
        found->chain().remove(fx);
    }
    e.effects.erase(slot);
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

bool AudioEngine::setFxParameters(Handle fx, const EffectParams& params) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    auto slot = e.effects.find(fx);
    if (slot == e.effects.end() || !slot->second.isEffect) return e.fail(EngineError::Handle);
    auto found = e.channel(slot->second.channel);
    if (!found) return false;
    std::lock_guard channelLock(found->mutex);
    Effect* effect = found->chain().effect(fx);
    if (!effect || !effect->setParameters(params)) return e.fail(EngineError::Parameter);
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

std::optional<EffectParams> AudioEngine::fxParameters(Handle fx) const {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    auto slot = e.effects.find(fx);
    if (slot == e.effects.end() || !slot->second.isEffect) {
        e.error = EngineError::Handle;
        return std::nullopt;
    }
    auto found = e.channel(slot->second.channel);
    if (!found) return std::nullopt;
    std::lock_guard channelLock(found->mutex);
    Effect* effect = found->chain().effect(fx);
    if (!effect) return std::nullopt;
    e.ok();
    return effect->parameters();
}

} // namespace corvala::audio
