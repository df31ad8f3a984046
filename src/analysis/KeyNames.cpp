#include "analysis/KeyNames.h"

#include <array>

namespace corvala::analysis {

namespace {

// Sharps for the tonic, as DJ software and the Camelot chart print them.
constexpr std::array<const char*, 12> kTonics = {"C",  "C#", "D",  "Eb", "E",  "F",
                                                 "F#", "G",  "Ab", "A",  "Bb", "B"};

bool valid(int key) { return key >= 0 && key < 24; }
bool minor(int key) { return key >= 12; }
int tonic(int key) { return key % 12; }

// The wheel number shared by Camelot and Open Key, counted in fifths. Camelot puts C major on
// 8; Open Key puts it on 1. A minor key sits on its relative major's number (three semitones up).
int fifthsFromC(int key) {
    const int major = minor(key) ? (tonic(key) + 3) % 12 : tonic(key);
    return (major * 7) % 12; // semitones to steps around the circle of fifths
}

} // namespace

std::string keyName(int key) {
    if (!valid(key)) return {};
    return std::string(kTonics[tonic(key)]) + (minor(key) ? " minor" : " major");
}

std::string keyShortName(int key) {
    if (!valid(key)) return {};
    return std::string(kTonics[tonic(key)]) + (minor(key) ? "m" : "");
}

std::string camelotName(int key) {
    if (!valid(key)) return {};
    return std::to_string((fifthsFromC(key) + 7) % 12 + 1) + (minor(key) ? "A" : "B");
}

std::string openKeyName(int key) {
    if (!valid(key)) return {};
    return std::to_string(fifthsFromC(key) + 1) + (minor(key) ? "m" : "d");
}

} // namespace corvala::analysis
