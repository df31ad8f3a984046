#pragma once
// The cue entries the mix reaches, checked as it reaches them. Checking them all before the
// first sample would open every file of the list first: minutes for 100 000 entries.

#include <iosfwd>
#include <string>

namespace corvala::automix {
struct AutomixContext;
}

namespace corvala::deck {
struct DeckState;
}

namespace corvala::render {

// An entry that cannot play leaves the list, with the message the deck would have shown: left
// in, it would stall the automix on a deck that cannot load it.
class PlayableEntries {
  public:
    PlayableEntries(automix::AutomixContext& context, std::ostream& err)
        : context_(context), err_(err) {}

    // The entries the decks load at start-up, the first two, are ones that play; false when the
    // list has none.
    bool checkStartup();
    // The entry the automix chose for its free deck is one that plays: past each that does not,
    // it chooses again as it would have.
    void checkNextSong(const deck::DeckState& incoming);
    int dropped() const { return dropped_; }

  private:
    bool keepIfPlayable(int row);
    int count() const;

    automix::AutomixContext& context_;
    std::ostream& err_;
    int dropped_ = 0;
};

} // namespace corvala::render
