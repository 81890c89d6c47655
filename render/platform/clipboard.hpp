#pragma once
// The system clipboard, through SDL.

#include <string>

namespace render {

// Puts `text` on the clipboard; a failure is one error-log line.
void writeClipboard(const std::string& text);

}  // namespace render
