#pragma once
// The game's composition: every system a run may have, in the one order the frame loop runs
// them. Back ends and app/ hand their systems to a SystemSet by name; the set adds them to the
// runtime in the order of this table, so no start-up code has to add them in the right order.

#include <memory>
#include <string_view>
#include <vector>

#include "audio/install_audio.hpp"
#include "physics/scenery_query.hpp"
#include "runtime/runtime.hpp"
#include "runtime/systems.hpp"
#include "sdk/analytics_services.hpp"

namespace app {

// The phase of the frame a system is there for (it may have hooks in others: scene loads,
// destruction). Services only stand behind engine/ and have no frame hook of their own.
enum class SystemPhase { Services, Input, Physics, LateUpdate, Callbacks, Render };

struct SystemRow {
    std::string_view name;
    SystemPhase phase;
    // Among input sources the higher runs later, so that its controls win while it drives.
    int inputPriority;
};

// Rows run in this order in every phase but input (scene loads and destruction included).
inline constexpr SystemRow kSystemTable[] = {
    // name             phase                     input priority
    {"player input", SystemPhase::Input, 0},
    {"game view", SystemPhase::Render, 0},
    {sdk::kAnalyticsSystemName, SystemPhase::Services, 0},
    {"cutscenes", SystemPhase::LateUpdate, 0},
    {"physics", SystemPhase::Physics, 0},
    {physics::kSceneryQuerySystemName, SystemPhase::Services, 0},
    {"movers", SystemPhase::LateUpdate, 0},
    {"autopilot", SystemPhase::Input, 1},
    {"ad services", SystemPhase::LateUpdate, 0},
    {audio::kAudioSystemName, SystemPhase::Render, 0},
    {"session recorder", SystemPhase::Render, 0},  // ends each frame's record after the rest
    {"autoplay", SystemPhase::Callbacks, 0},
};

// Collects systems by name, then adds them to the runtime in table order. Each name may be
// added once per set. A run's start-up is one set; the autoplay, which must not see the first
// scene's load, is a second one committed after it (the last row).
class SystemSet final : public runtime::Systems {
  public:
    explicit SystemSet(runtime::Runtime& rt) : m_rt(rt) {}
    SystemSet(const SystemSet&) = delete;
    SystemSet& operator=(const SystemSet&) = delete;

    // Throws std::logic_error for a name the table does not have or one added already.
    void add(std::string_view name, std::unique_ptr<runtime::System> system) override;
    void setCommandHandler(runtime::ScriptCommand::Kind kind,
                           runtime::ScriptRunner::Handler handler) override {
        m_rt.setCommandHandler(kind, std::move(handler));
    }
    // Adds what was collected, in table order; nothing is added before this.
    void commit();

  private:
    struct Pending {
        size_t row;
        std::unique_ptr<runtime::System> system;
    };
    runtime::Runtime& m_rt;
    std::vector<Pending> m_pending;
};

}  // namespace app
