#include "physics/tuning_library.hpp"

#include <algorithm>
#include <cctype>

#include "engine/access/log.hpp"

namespace physics {

namespace {

bool plainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
    });
}

}  // namespace

const VehicleTuning& TuningLibrary::get(const std::string& name, const std::string& who) {
    auto it = m_loaded.find(name);
    if (it != m_loaded.end()) {
        return it->second;
    }
    std::vector<std::string> problems;
    VehicleTuning tuning;
    std::string file = "vehicles/" + name + ".json";
    if (!plainName(name)) {
        problems.push_back(who +
                           ".tuning: expected the name of a file in vehicles/ (letters, "
                           "digits, - and _), got \"" +
                           name + "\"");
    } else {
        auto dir = std::find_if(m_dirs.begin(), m_dirs.end(),
                                [&](const auto& d) { return std::filesystem::exists(d / file); });
        if (dir == m_dirs.end()) {
            problems.push_back(who + ".tuning: expected a tuning file " + file +
                               " in the content folder, there is none");
        } else {
            tuning = VehicleTuning::load(*dir / file, file, problems);
        }
    }
    for (const auto& p : problems) {
        engine::log().error(p);
    }
    if (!problems.empty()) {
        engine::log().error(file + ": the vehicle drives on the default values for those");
    }
    return m_loaded.emplace(name, tuning).first->second;
}

}  // namespace physics
