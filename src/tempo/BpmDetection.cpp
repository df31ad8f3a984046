#include "tempo/BpmDetection.h"

namespace corvala::tempo {

// BPM detection through SoundStretch fills this in later.
float detectBpm(const std::string&) {
    return 0.0f;
}

} // namespace corvala::tempo
