/*
 * Translates role names from scene data into HudRole values. One table feeds both directions:
 * roleNames supplies the accepted choices to describe and bindRole, and roleNamed maps the chosen
 * name back to its value. A role missing from the table can therefore be neither offered nor
 * found.
 */
#include "engine/parts/hud_widget.hpp"

#include <utility>

namespace engine {

namespace {
// Kept in the order of the enum, since roleNames promises declaration order; None has no row, so
// it is not an accepted name.
const std::pair<const char*, HudRole> kRoles[] = {
    {"speedometer", HudRole::Speedometer},
    {"routeArrow", HudRole::RouteArrow},
    {"viewButton", HudRole::ViewButton},
    {"pause", HudRole::Pause},
    {"resume", HudRole::Resume},
    {"accelerator", HudRole::Accelerator},
    {"brake", HudRole::Brake},
    {"handbrake", HudRole::Handbrake},
    {"left", HudRole::Left},
    {"right", HudRole::Right},
    {"steeringWheel", HudRole::SteeringWheel},
    {"tiltCalibrate", HudRole::TiltCalibrate},
};
}  // namespace

void HudWidget::describe(ClassBuilder<HudWidget>& c) {
    c.customField("role", &HudWidget::bindRole, true).choices(roleNames());
}

const std::vector<std::string>& HudWidget::roleNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : kRoles) {
            out.emplace_back(entry.first);
        }
        return out;
    }();
    return names;
}

std::optional<HudRole> HudWidget::roleNamed(const std::string& name) {
    for (const auto& [known, knownRole] : kRoles) {
        // The std::string on the left makes this compare characters, not pointers.
        if (name == known) {
            return knownRole;
        }
    }
    return std::nullopt;
}

void HudWidget::bindRole(FieldSource& src) {
    std::string name;
    src.bindChoice(name, roleNames());
    // A name without a row, including one left empty, gives None.
    role = roleNamed(name).value_or(HudRole::None);
}

}  // namespace engine
