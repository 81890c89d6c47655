#pragma once
// The controller of the gameplay scene: holds the scene's references, prepares the scene and
// starts the chosen level's intro, keeps the coin counter current, answers the in-game buttons,
// and runs the levels' completion and wildlife-encounter sequences.

#include <vector>

#include "engine/behaviour.hpp"
#include "engine/class_registry.hpp"
#include "engine/parts/audio_source.hpp"
#include "engine/parts/text_label.hpp"
#include "engine/scene_ref.hpp"
#include "engine/timed_sequence.hpp"

class PlayerVORN;

class GamePlayVorn : public engine::Behaviour {
  public:
    static constexpr const char* kKind = "GamePlayVorn";
    static void describe(engine::ClassBuilder<GamePlayVorn>& c);

    engine::PartRef<PlayerVORN> plyrVorn;
    std::vector<engine::SceneRef> LevelsVn;
    std::vector<engine::SceneRef> PlayerStartPostion;
    std::vector<engine::SceneRef> Hide_Drop_Point;
    std::vector<engine::SceneRef> Goats;
    std::vector<engine::SceneRef> Man;
    std::vector<engine::SceneRef> Instruction_Pannel;
    std::vector<engine::SceneRef> Timelines;
    std::vector<engine::SceneRef> camerasanim;
    std::vector<engine::SceneRef> gates;
    std::vector<engine::SceneRef> endscene;
    std::vector<engine::SceneRef> objects;
    std::vector<engine::SceneRef> skipbtnz;
    std::vector<engine::SceneRef> dialogbox;
    std::vector<engine::SceneRef> traffic;
    engine::SceneRef DriveCamera;
    engine::SceneRef ManL8;
    engine::SceneRef DriveControls;
    engine::SceneRef FailPanel;
    engine::SceneRef Bear, BearA;
    engine::SceneRef Complete_Pannel;
    engine::SceneRef WoodinPlayer;
    engine::SceneRef StartBtn;
    engine::SceneRef Elephant_in_Cage, Elephan_in_player, Elephant_mover;
    engine::SceneRef Zaibra_in_cage, Zaibra_in_Player, Zaiber_move;
    engine::SceneRef musiconbtn;
    engine::SceneRef loadingpnl;
    engine::SceneRef pausepnl;
    engine::SceneRef blkpnlanim;
    engine::SceneRef playerbackdoor;
    engine::SceneRef wifipnl;
    engine::SceneRef Black_Pannel;
    engine::SceneRef Beer_in_Cage, Beer_in_Player, Beer_Move;
    engine::SceneRef Sheep_Still, Sheep_in_player, Sheep_Mover;
    engine::SceneRef Camel_Still, Camel_Move, Camel_Player;
    engine::SceneRef Crocdile_one, Crocdile_two;
    engine::SceneRef Cow_in_Player, Cow_Walk, Cowhide;
    engine::SceneRef Cage_in_Player;
    engine::SceneRef Deer_in_Player, Deer_Still, Deer_Move;
    engine::SceneRef victorypnnl;
    engine::SceneRef manalong_elephant;
    engine::PartRef<engine::AudioSource> Goat_Sound;
    engine::PartRef<engine::AudioSource> Seat_Belt;
    engine::PartRef<engine::AudioSource> Cow_Sound, Crow_Sound;
    engine::PartRef<engine::AudioSource> Game_Play_Sound;
    engine::PartRef<engine::AudioSource> MainMenuSound;
    engine::PartRef<engine::AudioSource> Sheep_Sound;
    engine::PartRef<engine::AudioSource> radio;
    // The running controller, set in start-up; the next gameplay scene's controller replaces it.
    static GamePlayVorn* instance;
    engine::PartRef<engine::TextLabel> totelcoins;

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

  private:
    void startIntro(int levelIndex);
    void placeTruckAt(const engine::SceneRef& marker);
    void setWalking(const engine::SceneRef& walker);
    void setTruckDrag(float drag);
    void setFirstSourceVolume(const engine::PartRef<engine::AudioSource>& source, float volume);
    void resumeMusic();
    void victoryEnding();
    // The gate shared by the four skips: true when the skip may go ahead.
    bool skipAllowed();

    engine::TimedSequence level01();
    engine::TimedSequence level02();
    engine::TimedSequence level03();
    engine::TimedSequence level04();
    engine::TimedSequence level05();
    engine::TimedSequence level06();
    engine::TimedSequence level07();
    engine::TimedSequence level08();
    engine::TimedSequence level09();
    engine::TimedSequence level10();

    engine::TimedSequence Drop1();
    engine::TimedSequence CompleteL2();
    engine::TimedSequence CompleteL3();
    engine::TimedSequence CompleteL4();
    engine::TimedSequence CompleteL5();
    engine::TimedSequence CompleteL6();
    engine::TimedSequence CompleteL7();
    engine::TimedSequence CompleteL8();
    engine::TimedSequence CompleteL9();
    engine::TimedSequence CompleteL10();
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
