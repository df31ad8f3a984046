#pragma once
// What the two preset boxes share: their dark look and the folder their file lives in.

#include <filesystem>

class QDialog;

namespace corvala::program {
struct Program;
}

namespace corvala::points::view {

// A small borderless box, dark like the deck it floats over.
void styleBox(QDialog& box);

std::filesystem::path presetListFolder(const program::Program& program);

} // namespace corvala::points::view
