#pragma once
// The manual page (section 6), written from the same flag table as --help.

#include <string>

namespace app {

std::string manPage(const std::string& version);

}  // namespace app
