/*
 * Brings a data folder in line with a record, one name of kSessionDataFiles at a time, and stops
 * at the first failure, with the names before it already changed.
 */
#include "app/session_data_files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/services/file_writing.hpp"

namespace app {

namespace fs = std::filesystem;

const char* const kSessionDataFiles[3] = {"prefs.json", "prefs.json.bak", "consent.json"};

namespace {

const std::string* recordedBytes(const runtime::SessionHeader& header, const char* name) {
    for (const auto& [file, bytes] : header.dataFiles) {
        if (file == name) {
            return &bytes;
        }
    }
    return nullptr;
}

// Looks at the path with lstat, so a link is removed itself, even one whose target is gone. A path
// that does not exist counts as removed.
std::string removeDataFile(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT
                   ? ""
                   : path.string() + ": cannot remove (" + engine::errorText(errno) + ")";
    }
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        return path.string() + ": cannot remove (not a regular file)";
    }
    return ::unlink(path.c_str()) == 0
               ? ""
               : path.string() + ": cannot remove (" + engine::errorText(errno) + ")";
}

}  // namespace

std::string giveRecordedDataFiles(const runtime::SessionHeader& header, const fs::path& dataDir) {
    for (const char* name : kSessionDataFiles) {
        fs::path path = dataDir / name;
        // Null means the run did not find the file. A file recorded as empty gives a pointer to an
        // empty string, and is written, not removed.
        const std::string* bytes = recordedBytes(header, name);
        std::string failure = bytes != nullptr
                                  ? engine::writeFileAtomically(path, *bytes, {.durable = false})
                                  : removeDataFile(path);
        if (!failure.empty()) {
            return failure;
        }
    }
    return "";
}

}  // namespace app
