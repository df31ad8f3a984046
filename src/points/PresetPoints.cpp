#include "points/PresetPoints.h"

#include "points/Point.h"
#include "points/TypedPoints.h"

namespace corvala::points {

namespace {
// Preset order; the same order the points are applied in.
constexpr Point kPresetOrder[] = {Point::Play, Point::Mix, Point::LoopBegin, Point::LoopEnd};
} // namespace

PointFields deckPointFields(deck::DeckState& deck) {
    PointFields fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = fieldsOf(deck, kPresetOrder[i]);
    return fields;
}

void applyPositionPreset(deck::DeckContext& context, deck::DeckState& deck,
                         const PositionPreset& preset) {
    // Opening a closed deck places its mix-out point and rewrites those edits: open it first,
    // so the preset's fields go in after.
    openPausedIfClosed(context, deck);
    const PointFields fields = pointFields(preset.points);
    for (std::size_t i = 0; i < fields.size(); ++i)
        fieldsOf(deck, kPresetOrder[i]) = fields[i];
    for (Point point : kPresetOrder)
        applyTypedPoint(context, deck, point);
}

} // namespace corvala::points
