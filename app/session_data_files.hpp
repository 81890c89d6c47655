#pragma once
// The data files a session record keeps (prefs.json, prefs.json.bak, consent.json as the run
// found them), and giving a replay's data folder those files back.

#include <filesystem>
#include <string>

#include "runtime/session_record.hpp"

namespace app {

// The files of the data folder that a run reads when it starts.
extern const char* const kSessionDataFiles[3];

// Makes `dataDir` hold the recorded data files, and none that the run did not find. Each is
// written under the writing rule (a link replaced, never followed; a FIFO or a directory
// refused, never opened); only a file or a link is removed. Returns "" or the first failure,
// naming the file; what was there then stays.
std::string giveRecordedDataFiles(const runtime::SessionHeader& header,
                                  const std::filesystem::path& dataDir);

}  // namespace app
