/*
 * Compares texts case-blind over ASCII bytes, then by length, then byte for byte, for
 * sortRowsByText.
 */
#include "text/TextSort.h"

namespace corvala::text {

namespace {

unsigned char folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

} // namespace

int compareText(const std::string& a, const std::string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = folded(a[i]), y = folded(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // For example, "abc" against "ABD" gives -1 at C against D. "ab" against "ABC" gives -1 for
    // the shorter. For "a" against "A", compare puts "A" first.
    return a.compare(b); // only case differs: a fixed order between such twins
}

} // namespace corvala::text
