/*
 * Reads a track's cover picture and key off the user-interface thread and hands them back only if
 * they are still wanted. smallImage() decodes the picture bytes already scaled to at most
 * kCoverPixels a side. readTrackCover() joins that picture with the key from the file's tags.
 * CoverReader::start() runs readTrackCover() as a "cover-art" job and posts the result back
 * through the clock. A shared counter lets every answer but the newest one be dropped.
 */
#include "deck/TrackCover.h"

#include "context/Clock.h"
#include "library/FileTags.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace corvala::deck {

namespace {

// JPEG readers decode straight to a smaller size when told it, which spares decoding a shop's
// 3000-pixel cover whole.
QImage smallImage(const std::string& bytes) {
    if (bytes.empty()) return {};
    // Borrows the string's bytes without copying them; they outlive the buffer and reader because
    // all three end inside this function.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const QSize bound(kCoverPixels, kCoverPixels);
    // A 3000x2000 picture asks the reader for 80x53 directly; a size the reader cannot tell
    // beforehand skips this step.
    if (size.isValid() && (size.width() > kCoverPixels || size.height() > kCoverPixels))
        reader.setScaledSize(size.scaled(bound, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) return {};
    // Readers that ignore the scaled size still hand back a full picture, so it is shrunk here as
    // well.
    if (image.width() > kCoverPixels || image.height() > kCoverPixels)
        image = image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

TrackCover readTrackCover(const std::string& path) {
    TrackCover cover;
    cover.image = smallImage(library::readCoverArt(path));
    if (const auto tags = library::readFileTags(path)) cover.key = tags->key;
    return cover;
}

void CoverReader::start(context::Clock& clock, const std::string& path,
                        std::function<void(TrackCover)> found) {
    // Each start() raises the shared counter and tags its job with the new value; the job holds
    // only a weak pointer, so it does not keep the counter alive.
    const int mine = ++*latest_;
    std::weak_ptr<int> latest = latest_;
    job_ = clock.jobs().start("cover-art",
                              [&clock, path, latest, mine, found = std::move(found)]() mutable {
                                  auto cover = std::make_shared<TrackCover>(readTrackCover(path));
                                  clock.post([latest, mine, cover, found = std::move(found)] {
                                      const auto alive = latest.lock();
                                      // Once the reader is destroyed, lock() yields null, and
                                      // after a later start() the counter no longer equals mine;
                                      // in either case found is not called.
                                      if (alive && *alive == mine) found(std::move(*cover));
                                  });
                              });
}

} // namespace corvala::deck
