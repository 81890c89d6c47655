/*
 * Turns the manifest's text into a map from name to entry and back. Parsing works line by line:
 * the name is checked by plainName, the other four words by small strict readers, and a line that
 * fails any of them becomes a problem while the rest are still read. Formatting writes the same
 * columns in the form those readers accept.
 */
#include "render/scene/texture_manifest.hpp"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace render {

namespace {

// Takes exactly the form that format writes: 16 digits, lower case, zeros in front.
// "00000000000000ff" gives 255, while "ff" and capitals are refused.
std::optional<uint64_t> hex64(const std::string& word) {
    if (word.size() != 16) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : word) {
        int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                                                                : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value << 4 | static_cast<uint64_t>(digit);
    }
    return value;
}

std::optional<int> side(const std::string& word) {
    // Digits only, so no sign gets through, and at most five of them, so stoi cannot overflow: the
    // largest it sees is 99999.
    if (word.empty() || word.size() > 5 || word.find_first_not_of("0123456789") != word.npos) {
        return std::nullopt;
    }
    int value = std::stoi(word);
    return value > 0 && value <= 8192 ? std::optional<int>(value) : std::nullopt;
}

std::optional<TextureManifest::Entry> entryOf(std::istringstream& words) {
    std::string width, height, source, checksum, extra;
    // The name has already been taken from the stream. Reading a fifth word must fail, so a line
    // with something extra at its end is refused.
    if (!(words >> width >> height >> source >> checksum) || (words >> extra)) {
        return std::nullopt;
    }
    auto w = side(width), h = side(height);
    auto s = hex64(source), c = hex64(checksum);
    if (!w || !h || !s || !c) {
        return std::nullopt;
    }
    return TextureManifest::Entry{*w, *h, *s, *c};
}

}  // namespace

bool TextureManifest::plainName(const std::string& name) {
    // Refusing a leading dot also rules out "." and "..".
    if (name.empty() || name.size() > 200 || name[0] == '.') {
        return false;
    }
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

TextureManifest TextureManifest::parse(const std::string& text, const std::string& label,
                                       std::vector<std::string>& problems) {
    TextureManifest manifest;
    std::istringstream lines(text);
    std::string line;
    // The number goes up for blank and comment lines too, so a problem names the line as an editor
    // counts it.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        std::string name;
        // A line of spaces leaves the name empty, which plainName refuses.
        words >> name;
        std::optional<Entry> entry = entryOf(words);
        if (!plainName(name) || !entry) {
            problems.push_back(label + ":" + std::to_string(number) +
                               ": expected NAME WIDTH HEIGHT SOURCE CHECKSUM");
            continue;
        }
        // When a name appears twice, the later line wins.
        manifest.m_entries[name] = *entry;
    }
    return manifest;
}

std::string TextureManifest::format() const {
    std::string out = "# name width height source checksum\n";
    // A 200-character name, two int sides, two 16-digit hashes and the separators take at most 259
    // characters, so such a line fits.
    char line[300];
    // The map is sorted by name, so the same entries give the same text whatever order they were
    // added in.
    for (const auto& [name, e] : m_entries) {
        std::snprintf(line, sizeof line, "%s %d %d %016llx %016llx\n", name.c_str(), e.width,
                      e.height, static_cast<unsigned long long>(e.source),
                      static_cast<unsigned long long>(e.checksum));
        out += line;
    }
    return out;
}

const TextureManifest::Entry* TextureManifest::find(const std::string& name) const {
    auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : &it->second;
}

}  // namespace render
