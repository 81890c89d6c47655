#pragma once
// Plays a level without a person: waits for the start button, presses it, lets the autopilot
// drive the level's route, and ends the run when the completion panel opens (success), the
// fail panel opens or ten minutes of game time pass (failure). Prints one line per event a
// player would notice.

#include <iosfwd>
#include <optional>
#include <string>

#include "runtime/system.hpp"

namespace runtime {
class Runtime;
class World;
}  // namespace runtime

namespace app {

class Autoplay : public runtime::System {
  public:
    static constexpr double kTimeLimitSeconds = 600;

    Autoplay(runtime::Runtime& rt, std::ostream& out);

    void callbacks(runtime::World& world) override;
    // Set once the run has ended: 0 completed, 1 failed or timed out.
    std::optional<int> result() const { return m_result; }

  private:
    void onContact(const std::string& tag);
    void finish(int code, const std::string& what);
    void say(const std::string& what);

    runtime::Runtime& m_rt;
    std::ostream& m_out;
    bool m_started = false;
    double m_startTime = 0;
    std::optional<int> m_result;
};

}  // namespace app
