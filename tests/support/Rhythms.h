#pragma once
// A labelled set of synthesised rhythms for the tempo and key analysis: drum patterns across
// 60–200 BPM, straight and swung, with rests, and patterns whose tempo is ambiguous (a pulse of
// equal eighths), over a bass line and chords in a known key. Made here, nothing downloaded.

#include <string>
#include <vector>

namespace corvala::testing {

enum class Groove {
    FourToTheFloor, // a kick on every beat, snare on 2 and 4, hats on the eighths
    Backbeat,       // kick on 1 and 3 (and the "and" of 3), snare on 2 and 4, hats on eighths
    Breaks,         // the backbeat with two bars of rest (chords only) in every eight
    EqualEighths,   // ambiguous: equal clicks on every eighth, a soft kick on each bar's first
    Sparse,         // a kick on every beat and little else
};

struct RhythmCase {
    std::string name;
    double bpm = 120;
    Groove groove = Groove::FourToTheFloor;
    double swing = 0.5; // where the off-beat eighth falls, as a part of the beat (0.5: straight)
    int key = 0;        // 0 … 11 major on C … B, 12 … 23 minor on C … B
    unsigned seed = 1;  // timing and velocity humanisation, noise
};

// Stereo interleaved samples of `seconds` of the case at `sampleRate`; the first beat is at
// firstBeatS(case).
std::vector<float> rhythm(const RhythmCase& rhythmCase, int sampleRate, double seconds);
double firstBeatS(const RhythmCase& rhythmCase);

// The whole labelled set: every groove across 60–200 BPM, with swung and straight variants
// and keys spread over the 24.
std::vector<RhythmCase> rhythmSet();

const char* grooveName(Groove groove);

} // namespace corvala::testing
