#include "mixer/Slider.h"

#include <algorithm>
#include <cmath>

namespace corvala::mixer {

int roundEven(double value) {
    // nearbyint follows the default rounding mode, which is to nearest with halves to even.
    return static_cast<int>(std::nearbyint(value));
}

void Slider::settle(Settle rule) {
    const int end = std::max(travel(), 0);
    if (rule == Settle::Snap) {
        if (offset < 2)
            offset = 0;
        else if (offset > end - 2)
            offset = end;
    }
    offset = std::clamp(offset, 0, end);
}

void Slider::place(int newOffset, Settle rule) {
    offset = newOffset;
    settle(rule);
}

} // namespace corvala::mixer
