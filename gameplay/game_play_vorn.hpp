#pragma once
// The controller of the gameplay scene: holds the scene's references, prepares the scene and
// starts the chosen level's intro, keeps the coin counter current and answers the in-game
// buttons. Its work is done by helpers that each hold the fields they drive: the intros
// (IntroPlayer), the pause and scene buttons (PauseMenu), level completion (LevelCompletion) and
// the wildlife encounters (WildlifeEncounters). Their sequences are this controller's own.

#include <cstddef>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/core/timed_sequence.hpp"
#include "engine/parts/audio_source.hpp"
#include "engine/parts/text_label.hpp"
#include "engine/session.hpp"
#include "gameplay/intro_player.hpp"
#include "gameplay/level_completion.hpp"
#include "gameplay/pause_menu.hpp"
#include "gameplay/truck_contact_handler.hpp"
#include "gameplay/wildlife_encounters.hpp"

class LevelScript;

class GamePlayVorn : public engine::Behaviour {
  public:
    WC_CLASS(GamePlayVorn);
    static void describe(engine::ClassBuilder<GamePlayVorn>& c);

    // The scene's references, bound in this order. A list's size is the highest index the logic
    // uses, plus one.
    WC_FIELD(engine::PartRef<TruckContactHandler>, plyrVorn);
    WC_LIST(engine::SceneRef, LevelsVn, 10);
    WC_LIST(engine::SceneRef, PlayerStartPostion, 10);
    WC_LIST(engine::SceneRef, Hide_Drop_Point, 10);
    WC_LIST(engine::SceneRef, Goats, 3);
    WC_LIST(engine::SceneRef, Man, 8);
    WC_LIST(engine::SceneRef, Instruction_Pannel, 7);
    WC_LIST(engine::SceneRef, Timelines, 10);
    WC_LIST(engine::SceneRef, camerasanim, 4);
    WC_LIST(engine::SceneRef, gates, 1);
    WC_LIST(engine::SceneRef, endscene, 2);
    WC_LIST(engine::SceneRef, objects, 16);
    WC_LIST(engine::SceneRef, skipbtnz, 4);
    WC_LIST(engine::SceneRef, dialogbox, 3);
    WC_LIST(engine::SceneRef, traffic, 10);
    WC_FIELD(engine::SceneRef, DriveCamera);
    WC_FIELD(engine::SceneRef, ManL8);
    WC_FIELD(engine::SceneRef, DriveControls);
    WC_FIELD(engine::SceneRef, FailPanel);
    WC_FIELD(engine::SceneRef, Bear);
    WC_FIELD(engine::SceneRef, BearA);
    WC_FIELD(engine::SceneRef, Complete_Pannel);
    WC_FIELD(engine::SceneRef, WoodinPlayer);
    WC_FIELD(engine::SceneRef, StartBtn);
    WC_FIELD(engine::SceneRef, Elephant_in_Cage);
    WC_FIELD(engine::SceneRef, Elephan_in_player);
    WC_FIELD(engine::SceneRef, Elephant_mover);
    WC_FIELD(engine::SceneRef, Zaibra_in_cage);
    WC_FIELD(engine::SceneRef, Zaibra_in_Player);
    WC_FIELD(engine::SceneRef, Zaiber_move);
    WC_FIELD(engine::SceneRef, musiconbtn);
    WC_FIELD(engine::SceneRef, loadingpnl);
    WC_FIELD(engine::SceneRef, pausepnl);
    WC_FIELD(engine::SceneRef, blkpnlanim);
    WC_FIELD(engine::SceneRef, playerbackdoor);
    WC_FIELD(engine::SceneRef, wifipnl);
    WC_FIELD(engine::SceneRef, Black_Pannel);
    WC_FIELD(engine::SceneRef, Beer_in_Cage);
    WC_FIELD(engine::SceneRef, Beer_in_Player);
    WC_FIELD(engine::SceneRef, Beer_Move);
    WC_FIELD(engine::SceneRef, Sheep_Still);
    WC_FIELD(engine::SceneRef, Sheep_in_player);
    WC_FIELD(engine::SceneRef, Sheep_Mover);
    WC_FIELD(engine::SceneRef, Camel_Still);
    WC_FIELD(engine::SceneRef, Camel_Move);
    WC_FIELD(engine::SceneRef, Camel_Player);
    WC_FIELD(engine::SceneRef, Crocdile_one);
    WC_FIELD(engine::SceneRef, Crocdile_two);
    WC_FIELD(engine::SceneRef, Cow_in_Player);
    WC_FIELD(engine::SceneRef, Cow_Walk);
    WC_FIELD(engine::SceneRef, Cowhide);
    WC_FIELD(engine::SceneRef, Cage_in_Player);
    WC_FIELD(engine::SceneRef, Deer_in_Player);
    WC_FIELD(engine::SceneRef, Deer_Still);
    WC_FIELD(engine::SceneRef, Deer_Move);
    WC_FIELD(engine::SceneRef, victorypnnl);
    WC_FIELD(engine::SceneRef, manalong_elephant);
    WC_FIELD(engine::PartRef<engine::AudioSource>, Goat_Sound);
    WC_FIELD(engine::PartRef<engine::AudioSource>, Seat_Belt);
    WC_FIELD(engine::PartRef<engine::AudioSource>, Cow_Sound);
    WC_FIELD(engine::PartRef<engine::AudioSource>, Crow_Sound);
    WC_FIELD(engine::PartRef<engine::AudioSource>, Game_Play_Sound);
    WC_FIELD(engine::PartRef<engine::AudioSource>, MainMenuSound);
    WC_FIELD(engine::PartRef<engine::AudioSource>, Sheep_Sound);
    WC_FIELD(engine::PartRef<engine::AudioSource>, radio);
    // The running controller, set in start-up; the next gameplay scene's controller replaces it.
    // Kept in the run's session.
    static inline engine::SessionSingleton<GamePlayVorn> instance;
    WC_FIELD(engine::PartRef<engine::TextLabel>, totelcoins);

    ~GamePlayVorn() override;

    void start() override;
    void update() override;

    // Also operations, registered by name from tables in game_play_vorn.cpp (one per index):
    // DropLevel1 and Complete_L2 to Complete_L10 (completeLevel 0 to 9); Lepord_Triger,
    // Crocdile_Triger, Elephant_Triger and Zebras_Triger (startEncounter); Skip_Button to
    // Skip_Button4 (the skips of intros 1 to 4).
    void Home_Button();
    void Restart_Button();
    void Resume_Button();
    void Next_Button();
    void Pause_Button();
    void CompletePannel();

    void Arrow_Control();
    void Stering_Control();
    void Tilt_Control();
    void GameMus_ON();
    void GameMus_OFF();
    void Seatbelt();
    void Engine_Start();
    void RadioOn();

    // The weather and paint choosers' hold on the driving controls: how many holds are pending
    // and whether the controls were on when the first of them began (connectivity_gate.cpp).
    struct ChooserHold {
        int pending = 0;
        bool controlsWereOn = false;
    };
    ChooserHold chooserHold;

    // What the truck's contact handler and the environment reach, by name rather than by slot.
    // The completion of the level with that index: its closing sequence, then the engine mute.
    void completeLevel(int levelIndex) { m_completion.complete(levelIndex); }
    // Lepord_Triger, Crocdile_Triger, Elephant_Triger or Zebras_Triger.
    void startEncounter(Encounter encounter) { m_encounters.start(encounter); }
    // The prompt an encounter's instruction zone shows (Instruction_Pannel 0, 1, 2 and 6).
    const engine::SceneRef& instructionPrompt(Encounter encounter) const;
    // The traffic group an encounter's zone clears and the encounter gives back (traffic 0 to 3).
    const engine::SceneRef& encounterTraffic(Encounter encounter) const {
        return m_encounters.trafficOf(encounter);
    }
    // What the zebra zone shows in place of the chase camera before its prompt (objects[7]).
    const engine::SceneRef& zebraLookout() const { return objects.at(7); }
    // The traffic group of the level with that index (traffic[n]), or null when it has none.
    const engine::SceneRef* levelTraffic(int levelIndex) const;

    // The scripted sequences on LevelsVn[levelIndex]'s root, or null (with an error line naming
    // `what`) when the index has no level or its root carries none.
    const LevelScript* levelScript(int levelIndex, const char* what) const;

  private:
    // The operations registered from the tables.
    template <int Level>
    void completeLevelOp() {
        completeLevel(Level);
    }
    template <Encounter Kind>
    void encounterOp() {
        startEncounter(Kind);
    }
    template <int Level>
    void skipIntroOp() {
        m_intro.skip(Level);
    }

    engine::TimedSequence WaitformusicOn();

    // The controller's work, each part holding the fields it drives; their sequences are this
    // controller's.
    PauseMenu m_pauseMenu{*this, {plyrVorn, LevelsVn, pausepnl, loadingpnl, Game_Play_Sound}};
    IntroPlayer m_intro{*this, m_pauseMenu};
    LevelCompletion m_completion{*this, {plyrVorn, Complete_Pannel, victorypnnl}};
    WildlifeEncounters m_encounters{
        *this,
        {plyrVorn, Hide_Drop_Point, camerasanim, traffic, objects, DriveCamera, DriveControls,
         blkpnlanim, Bear, BearA, Crocdile_one, Crocdile_two, musiconbtn, Game_Play_Sound, radio}};
};
