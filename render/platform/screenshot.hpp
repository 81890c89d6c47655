#pragma once
// Writes the frame just drawn (the window's back buffer) to a PNG file.

#include <string>

namespace render {

class Screenshot {
  public:
    // Returns false with `error` naming the file and what went wrong.
    static bool write(const std::string& path, int width, int height, std::string& error);
};

}  // namespace render
