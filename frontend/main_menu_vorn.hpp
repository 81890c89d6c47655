#pragma once
// The controller of the main menu: picks the quality level and frame rate from the device's
// memory, restores time and sound, lays out the banners, opens the profile panel on the very
// first start, shows the saved player and the coin balance, and answers the menu's buttons.

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/core/timed_sequence.hpp"
#include "engine/parts/canvas_scaler.hpp"
#include "engine/parts/text_label.hpp"

class MainMenu_Vorn : public engine::Behaviour {
  public:
    WC_CLASS(MainMenu_Vorn);
    static void describe(engine::ClassBuilder<MainMenu_Vorn>& c);

    static constexpr float kMatchWeight = 0.65f;

    WC_FIELD(engine::SceneRef, menupnl);
    WC_FIELD(engine::SceneRef, modepnl);
    WC_FIELD(engine::SceneRef, panlanim);
    WC_FIELD(engine::SceneRef, ProfilePanel);
    WC_FIELD(engine::SceneRef, MenuProfile);
    WC_FIELD(engine::SceneRef, loading);
    WC_FIELD(engine::PartRef<engine::TextLabel>, MenuName);
    WC_MIN_SIZE_FIELD(std::vector<engine::Picture>, Pictures, 1);
    WC_FIELD(engine::PartRef<engine::CanvasScaler>, mainmenucanvas);
    WC_FIELD(engine::PartRef<engine::TextLabel>, totelcoins);
    // The outbound links (http or https).
    WC_FIELD(std::string, storePageUrl);
    WC_FIELD(std::string, publisherPageUrl);
    WC_FIELD(std::string, privacyPolicyUrl);
    WC_FIELD(std::string, promotedGameUrl);

    void start() override;
    void update() override;

    void Playbtn();
    void Gotolvlpnl();
    void Backtomodepnl();
    void TouchScreen();
    void SteeringVn();
    void Tilt();
    void RateUS();
    void MoerGame();
    void PrivacyPlicy();
    void Mode_AD();
    void EXITGame();
    void Exit_Button();
    void Continue_Game();
    void Setting_Btn();
    void Save_Setting_Btn();
    void Show_Intersti();
    void Expand();
    void MatchScale();
    // Settings' "Privacy choices": the consent form again, through UmpManager.
    void PrivacyChoices();

  private:
    void applyMemoryTier();
    void showSavedPlayer();

    engine::TimedSequence WaitAnimatoroff();
    engine::TimedSequence WaitLoding();
};
