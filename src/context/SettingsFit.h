#pragma once
// The settings file is plain text anyone can edit, and every value in it is written back at
// quit. A size, width, count or position that no screen can show (a names grid a million pixels
// wide, a font of INT_MAX points) would cost gigabytes to paint, push the rest of the window off
// the screen and persist; so each is brought into the range the screen and the program can use
// before anything applies it. Sentinels ("not saved") pass unchanged.

#include "context/Settings.h"

namespace corvala::context {

// The room the window may take: the screen's available area in pixels.
struct ScreenRoom {
    int width = 0;
    int height = 0;
};

// The widest a names grid may be, as a share of the screen: wider would leave no room for the
// list beside it and push the decks and the mixer off the screen.
inline constexpr int kNamesWidthShare = 4;
// The largest list font, in pixels, that the widest layout ever chooses, with room to spare.
inline constexpr int kLargestListFont = 96;
// A font name longer than this names no installed font.
inline constexpr std::size_t kLongestFontName = 256;

// Every value of `settings` within what `room` and the program can use.
Settings fittedSettings(Settings settings, ScreenRoom room);

} // namespace corvala::context
