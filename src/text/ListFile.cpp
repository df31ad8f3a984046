#include "text/ListFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace corvala::text {

std::string trimmed(std::string_view text) {
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t start = 0, end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return std::string(text.substr(start, end - start));
}

std::string field(std::string_view line, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        auto separator = line.find(';', start);
        if (separator == std::string_view::npos) return {};
        start = separator + 1;
    }
    auto end = line.find(';', start);
    if (end == std::string_view::npos) return {};
    auto value = line.substr(start, end - start);
    return index == 0 ? trimmed(value) : std::string(value);
}

std::vector<std::string> fields(std::string_view line, int count) {
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(count));
    std::size_t start = 0;
    bool open = true;
    for (int i = 0; i < count; ++i) {
        auto end = open ? line.find(';', start) : std::string_view::npos;
        if (end == std::string_view::npos) {
            open = false;
            result.emplace_back();
            continue;
        }
        auto value = line.substr(start, end - start);
        result.push_back(i == 0 ? trimmed(value) : std::string(value));
        start = end + 1;
    }
    return result;
}

std::string joinLine(const std::vector<std::string>& values) {
    std::string line;
    for (const auto& value : values) {
        line += value;
        line += ';';
    }
    line += "\r\n";
    return line;
}

bool readLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    lines.clear();
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return !in.bad();
}

bool writeFileAtomically(const std::string& path, const std::string& content, std::string* error) {
    const std::string temporary = path + ".tmp";
    auto fail = [&] {
        if (error) *error = std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    };
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return fail();
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    if (std::fclose(file) != 0 || !written || !flushed) return fail();
    if (std::rename(temporary.c_str(), path.c_str()) != 0) return fail();
    return true;
}

} // namespace corvala::text
