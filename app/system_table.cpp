/*
 * Gathers systems in whatever order callers hand them over and passes them to the runtime sorted
 * by their row in kSystemTable.
 */
#include "app/system_table.hpp"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

namespace app {

namespace {

size_t rowOf(std::string_view name) {
    auto row = std::find_if(std::begin(kSystemTable), std::end(kSystemTable),
                            [name](const SystemRow& r) { return r.name == name; });
    if (row == std::end(kSystemTable)) {
        throw std::logic_error("no system \"" + std::string(name) + "\" in the system table");
    }
    return static_cast<size_t>(row - std::begin(kSystemTable));
}

}  // namespace

void SystemSet::add(std::string_view name, std::unique_ptr<runtime::System> system) {
    size_t row = rowOf(name);
    // Looks only at systems still waiting; commit() empties the list, so a name is free again for
    // a later batch.
    for (const Pending& pending : m_pending) {
        if (pending.row == row) {
            throw std::logic_error("system \"" + std::string(name) + "\" added twice");
        }
    }
    m_pending.push_back({row, std::move(system)});
}

void SystemSet::commit() {
    // Autopilot (row 7) added before physics (row 4) still goes in after it. add() keeps rows
    // unique, so the unstable sort has no ties to shuffle.
    std::sort(m_pending.begin(), m_pending.end(),
              [](const Pending& a, const Pending& b) { return a.row < b.row; });
    for (Pending& pending : m_pending) {
        m_rt.addSystem(std::move(pending.system), kSystemTable[pending.row].inputPriority);
    }
    m_pending.clear();
}

}  // namespace app
