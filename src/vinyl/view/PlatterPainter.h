#pragma once
// Draws one turntable in the 460 x 343 layout of the platter's paint box, scaled by the
// painter to any size: the static layers (background, the arm's base, the platter and the
// grooves in their current shimmer) into a cached pixmap at the device's pixel ratio, and the
// moving parts (point rings, tone arm, spindle, label, scratch handle) on top each paint.

#include <QPixmap>
#include <QString>

#include <array>

class QPainter;

namespace corvala::vinyl::view {

inline constexpr int kBoxWidth = 460;
inline constexpr int kBoxHeight = 343;
inline constexpr int kCentre = kBoxHeight / 2; // 171: the record's centre, both ways

struct PlatterPicture {
    int deckNumber = 1;
    bool recordShown = true;
    float strobeOffset = 0;
    int strobePhase = 0;
    bool gradient = false;
    float armAngle = 360;
    // mix-out, play position, loop begin, loop end: later ones win a shared ring
    std::array<float, 4> fractions{};
    QString label;
    int labelX = 152, labelY = 180;
    bool handleShown = false;
    int handleAngle = 0;
};

// The ring of a point at `fraction` of the track (0: none): 154 at the start, 40 at the end.
int pointRing(float fraction);

// Where the scratch handle's centre is, in the box's coordinates.
std::array<int, 2> handleCentre(int handleAngle);

// What the cached static layers were drawn for.
struct PlatterLayersKey {
    int deckNumber = 0;
    bool recordShown = false;
    float strobeOffset = 0;
    int strobePhase = 0;
    bool gradient = false;
    QSize size;
    qreal ratio = 0;
    bool operator==(const PlatterLayersKey&) const = default;
};

class PlatterPainter {
  public:
    // Paints the picture into `target` (logical pixels, device pixel ratio `ratio`).
    void paint(QPainter& painter, const PlatterPicture& picture, QSize target, qreal ratio);

  private:
    using Key = PlatterLayersKey;
    // The two shimmer states of a turning record, each drawn once.
    std::array<std::pair<Key, QPixmap>, 2> cache_;
    int nextSlot_ = 0;
    const QPixmap& staticLayers(const Key& key);
};

} // namespace corvala::vinyl::view
