#pragma once
// Plays the whole campaign without a person, from the splash through the player's own path:
// on the first menu start it types a name and saves the profile, then presses Play and Career,
// picks the first unlocked level not yet completed, plays it as the one-level autoplay does
// (start button, autopilot, completion panel), presses Next, and so on until the tenth level's
// Next returns to the menu. Prints one progress line per level. The run succeeds when every
// level's completion flag is 1 and the coin balance is 1000 per level.

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>

#include "runtime/system.hpp"

namespace runtime {
class Runtime;
}  // namespace runtime

class GamePlayVorn;
class MainMenu_Vorn;

namespace app {

class CampaignAutoplay : public runtime::System {
  public:
    static constexpr double kTimeLimitSeconds = 600;  // without a press or a scene load
    static constexpr double kActionPause = 0.5;       // between two presses, as a person would
    static constexpr int kLevels = 10;
    static constexpr const char* kPlayerName = "Autopilot";
    // The buttons it presses, by name under the panel a behaviour binds: MainMenu_Vorn.menupnl's
    // play button, MainMenu_Vorn.modepnl's career button, the level buttons under the
    // LevelSelection object (prefix and level number from 1), GamePlayVorn.Complete_Pannel's
    // next button. Content names them so (`--describe-classes`, "names"/"autoplayButtons").
    static constexpr const char* kPlayButton = "Play";
    static constexpr const char* kCareerButton = "Career";
    static constexpr const char* kLevelButtonPrefix = "Level";
    static constexpr const char* kNextButton = "Next";

    CampaignAutoplay(runtime::Runtime& rt, std::ostream& out);

    void sceneLoaded(runtime::World& world, runtime::Scene& scene) override;
    void callbacks(runtime::World& world) override;
    // Set once the run has ended: 0 the campaign is complete, 1 it is not.
    std::optional<int> result() const { return m_result; }

  private:
    void inMenu(MainMenu_Vorn& menu, double now);
    void fillProfile(double now);
    bool pickLevel(double now);
    void inLevel(GamePlayVorn& game, double now);
    void levelCompleted(GamePlayVorn& game, double now);
    void campaignOver();
    bool press(const std::string& path, double now);
    void autopilot(bool on);
    int completedLevels() const;
    void finish(int code, const std::string& what);
    void say(const std::string& what);

    runtime::Runtime& m_rt;
    std::ostream& m_out;
    std::optional<int> m_result;
    std::chrono::steady_clock::time_point m_levelWallStart;
    double m_sceneStart = 0;
    double m_progressAt = 0;  // the last scene load or press
    double m_nextActionAt = 0;
    // Per scene: what has been done in it already.
    bool m_typed = false;
    bool m_saved = false;
    bool m_played = false;
    bool m_career = false;
    bool m_picked = false;
    bool m_driving = false;
    bool m_nextPressed = false;
};

}  // namespace app
