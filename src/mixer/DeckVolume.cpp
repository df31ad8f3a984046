#include "mixer/DeckVolume.h"

#include "app/AppContext.h"
#include "audio/AudioEngine.h"

namespace corvala::mixer {

float deckVolume(const app::AppContext& context, const deck::DeckState& deck)
{
    return context.mixer.deckFader[deck.id.number - 1] * deck.volumeMax;
}

void applyDeckVolume(app::AppContext& context, deck::DeckState& deck)
{
    if (!deck.channel)
        return;
    const float volume = deckVolume(context, deck);
    context.engine.setAttribute(deck.channel, audio::Attribute::Volume, volume);
    if (deck.reverseChannel)
        context.engine.setAttribute(deck.reverseChannel, audio::Attribute::Volume, volume);
}

void applyPan(app::AppContext& context, deck::DeckState& deck)
{
    if (deck.channel)
        context.engine.setAttribute(deck.channel, audio::Attribute::Pan, 0.0f);
}

} // namespace corvala::mixer
