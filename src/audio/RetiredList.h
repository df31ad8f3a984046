#pragma once
// Objects the real-time threads may still be reading after the user-interface thread took them
// away (channels taken off a device). The list owns them until every reader's pass that could
// have seen them has ended, then frees them on the user-interface thread, so a real-time thread
// never frees memory and never waits for a free. Used on the user-interface thread only.

#include "audio/PassCounter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace corvala::audio {

template <class T, std::size_t Readers> class RetiredList {
  public:
    explicit RetiredList(std::array<const PassCounter*, Readers> readers) : readers_(readers) {}

    // Takes over `owner`, which the readers can no longer reach through any published pointer,
    // and frees whatever no pass can still hold (`owner` too, when no pass is running).
    void retire(std::shared_ptr<T> owner) {
        Entry entry{std::move(owner), {}};
        for (std::size_t i = 0; i < Readers; ++i)
            entry.seen[i] = readers_[i]->now();
        entries_.push_back(std::move(entry));
        reclaim();
    }

    // Frees what every reader has passed since it was retired.
    void reclaim() {
        std::erase_if(entries_, [this](const Entry& entry) { return released(entry); });
    }

    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::shared_ptr<T> owner;
        std::array<std::uint64_t, Readers> seen;
    };

    bool released(const Entry& entry) const {
        for (std::size_t i = 0; i < Readers; ++i)
            if (!readers_[i]->passedSince(entry.seen[i])) return false;
        return true;
    }

    std::array<const PassCounter*, Readers> readers_;
    std::vector<Entry> entries_;
};

} // namespace corvala::audio
