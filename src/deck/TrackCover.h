#pragma once
// The cover picture and musical key of a deck's track, read on a job of their own
// ("cover-art"): a big file's picture is found, decoded and scaled there, so that a load never
// holds up the display.
//
// Threads. readTrackCover() runs on any thread. A CoverReader belongs to the user-interface
// thread; what its job finds comes back there through the clock.

#include "context/Jobs.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>

namespace corvala::context {
class Clock;
}

namespace corvala::deck {

// The longest side of a cover as the deck keeps it, in pixels (twice what it is shown at, for
// screens that draw two pixels to one).
inline constexpr int kCoverPixels = 80;

struct TrackCover {
    QImage image;    // scaled to fit kCoverPixels; null when the file has no readable picture
    std::string key; // as the tag writes it, empty when none
};

TrackCover readTrackCover(const std::string& path);

class CoverReader {
  public:
    CoverReader() = default;
    CoverReader(const CoverReader&) = delete;
    CoverReader& operator=(const CoverReader&) = delete;

    // Reads `path` on a job of `clock`; `found` runs on the user-interface thread with what was
    // read, unless another start() came first or the reader has gone: an older track's cover
    // never stands beside a newer one.
    void start(context::Clock& clock, const std::string& path,
               std::function<void(TrackCover)> found);
    const context::Job& job() const { return job_; }

  private:
    // Which start() is the latest; its posted answer checks it on the user-interface thread.
    std::shared_ptr<int> latest_ = std::make_shared<int>(0);
    context::Job job_; // last: joined first when the reader goes
};

} // namespace corvala::deck
