// AudioEngine: DSP callbacks and built-in effects. Each change builds a new lineup of the
// channel's chain here and hands it to the channel's consumer (DspChain); parameters go to the
// effect as orders, checked and kept by its shadow on this side.
#include "audio/Engine.h"

namespace corvala::audio {

namespace {
// If the channel's command queue is full, this waits for delivery and retries. It gives up only
// when awaitDelivered fails. On success, deliver passes the command on to the channel.
bool sendParameters(Engine& e, Channel& channel, Effect& target, const EffectParams& params) {
    ChannelCommand command;
    command.kind = ChannelCommand::Kind::Parameters;
    command.effect = &target;
    command.params = params;
    while (!channel.post(command))
        if (!e.awaitDelivered(channel)) return false;
    e.deliver(channel);
    return true;
}
} // namespace

Handle AudioEngine::setDsp(Handle channel, DspCallback callback, int priority) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    auto found = e.channel(channel);
    // An unknown channel gives 0. A callback with no target is a Parameter error.
    if (!found) return 0;
    if (!callback) {
        e.error = EngineError::Parameter;
        return 0;
    }
    const Handle handle = e.newHandle();
    // handOver installs the chain lineup that includes the new callback. If it fails, the fresh
    // handle is never recorded and the chain is left as it was.
    if (!e.handOver(*found, found->chain().addCallback(handle, priority, std::move(callback)))) {
        e.error = EngineError::Busy;
        return 0;
    }
    // The record ties the handle to its channel and marks it as a callback, so removeFx and
    // setFxParameters refuse it.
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
    // The handle must belong to this channel and be a callback rather than an effect.
    if (slot == e.effects.end() || slot->second.channel != channel || slot->second.isEffect)
        return e.fail(EngineError::Handle);
    // Once this returns the callback is not running and never runs again.
    if (!e.handOver(*found, found->chain().remove(dsp))) return e.fail(EngineError::Busy);
    // The record is erased only after handOver succeeds, so a Busy failure leaves the callback
    // registered and removable later.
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
    // Effects on a decode stream run at the source rate. Otherwise they run at the fixed output
    // rate. Two instances are built: one runs in the chain, and the shadow keeps the parameters on
    // this side.
    const int rate = found->decodeOnly ? found->sourceRate : kSampleRate;
    auto effect = createEffect(type, rate, found->channels);
    auto shadow = createEffect(type, rate, found->channels);
    if (!effect || !shadow) {
        e.error = EngineError::Parameter;
        return 0;
    }
    const Handle handle = e.newHandle();
    if (!e.handOver(*found, found->chain().addEffect(handle, priority, std::move(effect),
                                                      std::move(shadow)))) {
        e.error = EngineError::Busy;
        return 0;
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
    if (!e.handOver(*found, found->chain().remove(fx))) return e.fail(EngineError::Busy);
    e.effects.erase(slot);
    return e.ok();
} catch (...) {
    return engine_->caught(false);
}

bool AudioEngine::setFxParameters(Handle fx, const EffectParams& params) try {
    std::lock_guard lock(engine_->mutex);
    Engine& e = *engine_;
    auto slot = e.effects.find(fx);
    // Only effect handles qualify, so a DSP callback handle is refused.
    if (slot == e.effects.end() || !slot->second.isEffect) return e.fail(EngineError::Handle);
    auto found = e.channel(slot->second.channel);
    if (!found) return false;
    DspChain::Node* node = found->chain().node(fx);
    // The shadow validates the parameters first. If it rejects them, nothing is sent and the
    // running effect keeps its old settings.
    if (!node || !node->shadow->setParameters(params)) return e.fail(EngineError::Parameter);
    // The shadow's stored parameters are sent, not the caller's, so the effect receives exactly
    // what the shadow accepted.
    if (!sendParameters(e, *found, *node->effect, node->shadow->parameters()))
        return e.fail(EngineError::Busy);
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
    DspChain::Node* node = found->chain().node(fx);
    if (!node) return std::nullopt;
    e.ok();
    // Answers from the shadow alone, without sending anything to the channel.
    return node->shadow->parameters();
}

} // namespace corvala::audio
