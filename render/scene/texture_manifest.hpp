#pragma once
// The list of a textures folder: one line a texture,
//
//   NAME WIDTH HEIGHT SOURCE CHECKSUM
//
// NAME is also its file's name (NAME.tex), SOURCE a hash of what it was made from (the kind and
// colours of a material, the size; the name of a picture) and CHECKSUM what its pixels sum to
// (TextureFile::checksum), both 16 hex digits. A first line "# ..." says what the columns are.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace render {

class TextureManifest {
  public:
    struct Entry {
        int width = 0;
        int height = 0;
        uint64_t source = 0;
        uint64_t checksum = 0;
    };
    static constexpr const char* kFileName = "manifest.txt";

    // Each malformed line is a problem "LABEL:LINE: expected ..." and is left out.
    static TextureManifest parse(const std::string& text, const std::string& label,
                                 std::vector<std::string>& problems);
    std::string format() const;

    void add(const std::string& name, const Entry& entry) { m_entries[name] = entry; }
    const Entry* find(const std::string& name) const;
    size_t size() const { return m_entries.size(); }

    // Names are what a file name may safely be: letters, digits and "_-.", not starting with a
    // dot.
    static bool plainName(const std::string& name);

  private:
    std::map<std::string, Entry> m_entries;
};

}  // namespace render
