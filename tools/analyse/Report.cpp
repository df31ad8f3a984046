/*
 * Formats one track's analysis for the corvala-analyse tool, as plain name-value lines or as one
 * JSON object inside an array that the caller opens and closes. Numbers go through fixed, which
 * prints a set count of decimals, and strings in the JSON output go through jsonString. Both
 * printers write the same fields in the same order. A track whose key is kNoKey prints none or
 * null for all three key names. The caller passes first so that every object after the first
 * starts with a comma and a newline.
 */
#include "analyse/Report.h"

#include "analysis/KeyNames.h"

#include <cstdio>
#include <string>

namespace corvala::analyse {

namespace {

// Uses %.*f so the decimal count is a runtime argument: fixed(120.5, 2) gives 120.50 and
// fixed(-14.04, 1) gives -14.0.
std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

void printPlain(std::ostream& out, const std::string& path, const analysis::TrackAnalysis& track) {
    using namespace analysis;
    out << "file " << path << "\n"
        << "bpm " << fixed(track.bpm, 2) << "\n"
        << "first_beat_s " << fixed(track.firstBeatS, 3) << "\n"
        << "key " << (track.key == kNoKey ? "none" : keyName(track.key)) << "\n"
        << "camelot " << (track.key == kNoKey ? "none" : camelotName(track.key)) << "\n"
        << "open_key " << (track.key == kNoKey ? "none" : openKeyName(track.key)) << "\n"
        << "lufs " << fixed(track.lufs, 1) << "\n"
        << "duration_s " << fixed(track.durationS, 3) << "\n"
        << "audible_end_s " << fixed(track.audibleEndS, 3) << "\n";
}

void printJson(std::ostream& out, const std::string& path, const analysis::TrackAnalysis& track,
               bool first) {
    using namespace analysis;
    const bool keyed = track.key != kNoKey;
    out << (first ? "" : ",\n") << "  {\"file\": " << jsonString(path)
        << ", \"bpm\": " << fixed(track.bpm, 2)
        << ", \"first_beat_s\": " << fixed(track.firstBeatS, 3)
        << ", \"key\": " << (keyed ? jsonString(keyName(track.key)) : "null")
        << ", \"camelot\": " << (keyed ? jsonString(camelotName(track.key)) : "null")
        << ", \"open_key\": " << (keyed ? jsonString(openKeyName(track.key)) : "null")
        << ", \"lufs\": " << fixed(track.lufs, 1)
        << ", \"duration_s\": " << fixed(track.durationS, 3)
        << ", \"audible_end_s\": " << fixed(track.audibleEndS, 3) << "}";
}

void printJsonError(std::ostream& out, const std::string& path, const std::string& error, bool first) {
    out << (first ? "" : ",\n") << "  {\"file\": " << jsonString(path)
        << ", \"error\": " << jsonString(error) << "}";
}

} // namespace corvala::analyse
