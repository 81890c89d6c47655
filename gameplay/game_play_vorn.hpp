#pragma once
// The controller of the gameplay scene: holds the scene's references, prepares the scene and
// starts the chosen level's intro, keeps the coin counter current, answers the in-game buttons,
// and runs the levels' completion and wildlife-encounter sequences. Each level's intro, skip and
// closing sequence are data on its level root (LevelScript), played as this controller's own.

#include <cstddef>

#include "engine/behaviour.hpp"
#include "engine/class_registry.hpp"
#include "engine/parts/audio_source.hpp"
#include "engine/parts/text_label.hpp"
#include "engine/scene_ref.hpp"
#include "engine/session.hpp"
#include "engine/timed_sequence.hpp"
#include "gameplay/truck_contact_handler.hpp"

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

    // Level completion, called by the truck's contact handler.
    void DropLevel1();
    void Complete_L2();
    void Complete_L3();
    void Complete_L4();
    void Complete_L5();
    void Complete_L6();
    void Complete_L7();
    void Complete_L8();
    void Complete_L9();
    void Complete_L10();

    void Home_Button();
    void Restart_Button();
    void Resume_Button();
    void Next_Button();
    void Pause_Button();
    void CompletePannel();

    // Wildlife encounters, called at the end of the instruction zones' follow-ups.
    void Lepord_Triger();
    void Crocdile_Triger();
    void Elephant_Triger();
    void Zebras_Triger();

    void Arrow_Control();
    void Stering_Control();
    void Tilt_Control();
    void GameMus_ON();
    void GameMus_OFF();
    void Seatbelt();
    void Engine_Start();
    void Skip_Button();
    void Skip_Button2();
    void Skip_Button3();
    void Skip_Button4();
    void RadioOn();

    // The weather and paint choosers' hold on the driving controls: how many holds are pending
    // and whether the controls were on when the first of them began (connectivity_gate.cpp).
    struct ChooserHold {
        int pending = 0;
        bool controlsWereOn = false;
    };
    ChooserHold chooserHold;

    // The scripted sequences on LevelsVn[levelIndex]'s root, or null (with an error line naming
    // `what`) when the index has no level or its root carries none.
    const LevelScript* levelScript(int levelIndex, const char* what) const;

  private:
    // The completion of the level with that index, which DropLevel1 and Complete_L2 to
    // Complete_L10 name: its closing sequence starts, then the engine sound is muted.
    void completeLevel(int levelIndex);
    // The skip of the intro with that index: Skip_Button to Skip_Button4.
    void skipIntro(int levelIndex);
    void setTruckDrag(float drag);
    void resumeMusic();
    // The gate shared by the four skips: true when the skip may go ahead.
    bool skipAllowed();

    // Set by Home, Restart and Next: a skip would stop the sequence that does their load.
    bool sceneLoadPending = false;

    engine::TimedSequence Complete();

    engine::TimedSequence Lepord_Triger01();
    engine::TimedSequence crodile();
    engine::TimedSequence ElephantL003();
    engine::TimedSequence ZebraL005();

    engine::TimedSequence Restartwait();
    engine::TimedSequence homedelay();
    engine::TimedSequence nextdelay();
    engine::TimedSequence WaitformusicOn();
};
