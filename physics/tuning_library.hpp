#pragma once
// Finds and reads vehicle tuning files by name (vehicles/NAME.json), in the run's content
// folder and then in fallbacks, once per name. Problems are logged once, naming the file and
// the place; the truck then drives on the valid values and the defaults for the rest.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "physics/vehicle_tuning.hpp"

namespace physics {

class TuningLibrary {
  public:
    explicit TuningLibrary(std::vector<std::filesystem::path> contentDirs)
        : m_dirs(std::move(contentDirs)) {}

    // `who` names the part that asked, for the message when the file is missing.
    const VehicleTuning& get(const std::string& name, const std::string& who);

  private:
    std::vector<std::filesystem::path> m_dirs;
    std::map<std::string, VehicleTuning> m_loaded;
};

}  // namespace physics
