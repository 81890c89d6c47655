#pragma once
// Where the game's content lives: the share/wildcargo folder found next to the binary, so that
// an installed tree can be moved and the build tree runs as it is.

#include <filesystem>

namespace app {

// The share/wildcargo root for a binary at `exe`: <exe dir>/share/wildcargo (the build tree),
// else <exe dir>/../share/wildcargo (an installed prefix). When neither holds a scene index,
// the installed form is returned so that the error names where content was expected.
std::filesystem::path dataRootBeside(const std::filesystem::path& exe);

// The running binary's share/wildcargo root.
std::filesystem::path installedDataRoot();

// The content the game runs on: WILDCARGO_CONTENT when set, else the installed root (in the
// build tree, the source content folder its root links to).
std::filesystem::path contentDirectory();

}  // namespace app
