#pragma once
// The turntable of each deck: scratch and reverse play on a reversed copy of the track, the
// platter's start and brake, its rotation and tone arm. Two instances live in the VinylState;
// the operations take the deck they act on. User-interface thread only.

#include "context/Clock.h"
#include "deck/DeckContext.h"
#include "vinyl/ReverseCopy.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace corvala::tempo {
struct DeckPitch;
}

namespace corvala::vinyl {

inline constexpr int kRecordShown = 164;
inline constexpr float kArmAtRest = 360;
inline constexpr float kArmAtStart = 342;
inline constexpr float kArmTravel = 30; // from the start of the record to its end
inline constexpr int kScratchTickMs = 15;
inline constexpr int kIdleTicks = 10; // 150 ms without vertical movement
inline constexpr int kIdleHz = 11100; // the speed a resting hand falls back to
inline constexpr int kHzPerPixel = 1000;
inline constexpr int kCopyPollMs = 50;

struct ScreenPoint {
    int x = 0, y = 0;
};

struct DeckVinyl {
    // Scratch and reverse play.
    bool scratchEnabled = false;
    bool scratchBuilding = false; // the reversed copy is being written
    bool scratchEngaged = false;  // the hand holds the scratch handle
    int scratchSpeed = 11100;     // Hz; a hand starts slowly
    int scratchIdleTicks = 0;
    int handleAngle = 0;    // degrees
    int movedTicks = 0;     // scratch ticks with movement, for the shimmer of every tenth
    ScreenPoint pointer;    // where the hand is now, as the view last saw it (screen pixels)
    ScreenPoint scratchRef; // the handle's centre on screen, where the pointer is parked
    std::string scratchLabel = "Enable scratch";
    std::string reverseLabel = "reverse";
    bool controlsShown = false; // the scratch handle and the reverse control
    bool reverseColour = false; // the play indicator in the colour of reverse play
    std::string copyPath;
    std::int64_t copyFrames = 0; // frames in the reversed copy
    std::unique_ptr<ReverseJob> job;

    // The platter.
    int platterState = 4;
    std::string startCaption = "start";
    float platterAngle = 0;
    float armAngle = kArmAtRest;
    float strobeOffset = 0;
    int strobePhase = 0;
    int recordShown = kRecordShown;
    int rampFreq = 0;
    bool rampBraking = false;
    int rampStepMs = 10; // "Speed of start", 1 ... 20
    ScreenPoint labelAt{152, 180};
    bool redrawWanted = false;   // the view repaints the platter when it shows
    bool pausedByNeedle = false; // a needle held on the playing record paused it

    std::unique_ptr<context::Timer> rampTimer, scratchTimer, rotationTimer, copyPoll, needleHold;
};

struct VinylState {
    std::array<DeckVinyl, 2> decks;
    bool platterShown = false;        // the platter view is on screen
    std::function<bool()> mixRunning; // an automix crossfade runs: scratch leaves it alone
    // Puts the system pointer at a point of the screen; false where the desktop will not let a
    // program move it. The view fills it in.
    std::function<bool(ScreenPoint)> parkPointer;
    DeckVinyl& of(const deck::DeckState& deck) { return decks[deck.id.number == 2 ? 1 : 0]; }
};

// One deck's turntable with what its operations touch.
struct VinylDeck {
    deck::DeckContext& context;
    deck::DeckState& deck;
    DeckVinyl& vinyl;
    tempo::DeckPitch& pitch;
    VinylState& state;
};

} // namespace corvala::vinyl
