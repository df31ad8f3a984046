/*
 * Maps each engine error code to a short English message for logs and dialogs. The function keeps
 * no state and returns string literals, which last for the whole program, so a caller may keep the
 * pointer without copying it.
 */
#include "audio/EngineTypes.h"

namespace corvala::audio {

const char* describe(EngineError error) {
    switch (error) {
    case EngineError::Ok:
        return "no error";
    case EngineError::Memory:
        return "out of memory";
    case EngineError::FileOpen:
        return "the file could not be opened";
    case EngineError::Driver:
        return "no working sound driver";
    case EngineError::Handle:
        return "invalid handle";
    case EngineError::Format:
        return "unsupported sample format";
    case EngineError::Position:
        return "position outside the stream";
    case EngineError::Init:
        return "the sound device is not initialised";
    case EngineError::Start:
        return "the sound device could not be started";
    case EngineError::Already:
        return "the sound device is already initialised";
    case EngineError::NotAudio:
        return "not an audio file, or a corrupt one";
    case EngineError::Codec:
        return "audio in a codec that cannot be decoded";
    case EngineError::Protected:
        return "audio protected by DRM (encrypted)";
    case EngineError::Device:
        return "no such sound device";
    case EngineError::NotAvailable:
        return "not available";
    case EngineError::Busy:
        return "the sound device is busy";
    case EngineError::Write:
        return "the file could not be written (is the disk full?)";
    case EngineError::Parameter:
        return "illegal parameter";
    case EngineError::Ended:
        return "the stream has ended";
    case EngineError::Unknown:
        // Unknown breaks out of the switch instead of returning, so it shares the fallback message
        // below.
        break;
    }
    // Reached for Unknown and for any integer cast to EngineError that names no code. For example,
    // 4 lies between Driver = 3 and Handle = 5, so it gets this text.
    return "unknown error";
}

} // namespace corvala::audio
