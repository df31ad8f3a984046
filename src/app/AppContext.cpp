/*
 * Builds the application context and creates the deck timers once every member exists. The three
 * messaging calls forward to the user interface's callbacks and do nothing when none is set.
 */
#include "app/AppContext.h"

#include "deck/DeckTicker.h"

namespace corvala::app {

AppContext::AppContext(audio::AudioEngine& engine, Clock& clock) : engine(engine), clock(clock) {
    deck::createDeckTimers(*this);
}

AppContext::~AppContext() = default;

void AppContext::warn(const std::string& text) const {
    if (ui.warn) ui.warn(text);
}

void AppContext::inform(const std::string& text) const {
    if (ui.inform) ui.inform(text);
}

void AppContext::refresh() const {
    if (ui.refresh) ui.refresh();
}

} // namespace corvala::app
