#pragma once
// The behaviour on the player's truck: turns contacts with tagged volumes (drop zones, fail
// zones, animal-sound zones, the checkpoint, instruction zones) into game events on the
// gameplay controller, hands the truck to the player when the start button is pressed, and
// switches the driving view between the chase camera and the cab.

#include <array>
#include <memory>

#include "engine/core/class_registry.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/core/timed_sequence.hpp"
#include "gameplay/truck_contact_handler.hpp"
#include "gameplay/wildlife_encounters.hpp"

class GamePlayVorn;

class PlayerVORN : public TruckContactHandler {
  public:
    WC_CLASS(PlayerVORN);
    static void describe(engine::ClassBuilder<PlayerVORN>& c);

    WC_FIELD(engine::PartRef<GamePlayVorn>, GameVorn);
    WC_FIELD(engine::SceneRef, plyer);
    // The driver's-eye camera, inside the chase camera's rig so that it goes wherever the chase
    // camera goes (off in every cut-scene); its higher depth wins while it is on.
    WC_OPTIONAL_FIELD(engine::SceneRef, CabView);

    // Releases the truck (no longer kinematic) and shows the driving controls.
    void instruction_OK();
    // The view button: between the chase camera and the driver's eye.
    void ChangeView();

    void onTriggerEnter(engine::Object& other) override;

    // The tags of the volumes the truck reacts to, compared exactly. Content tags its zones with
    // these (`wildcargo --describe-classes` lists them under "names"/"triggerTags").
    struct TriggerTags {
        // The drop zone of each level, by level index.
        static constexpr std::array<const char*, 10> drop = {
            "DropL01", "Complete_L2", "Complete_L3", "DropL4", "DropL5",
            "DropL6",  "DropL7",      "DropL8",      "DropL9", "DropL10"};
        static constexpr const char* fail = "Fail";
        static constexpr const char* goatSounds = "Goat Form Door";
        static constexpr const char* crowSounds = "Crow SoundOn";
        static constexpr const char* sheepSounds = "Sheep_SoundOn";
        static constexpr const char* checkpoint = "CheckPoint001";
        // The leopard, crocodile, elephant and zebra prompts.
        static constexpr std::array<const char*, 4> instruction = {
            "Instruction_Trigger", "Instruction_Trigger01", "Instruction_Trigger02",
            "Instruction_Trigger03"};
    };

  private:
    // One contact: the follow-ups it starts hold it, so each refers to its own zone even when
    // later contacts happen meanwhile.
    struct Contact {
        PlayerVORN* player;
        engine::SceneRef zone;
        const std::string& tag() const { return zone.object().tag(); }
    };
    using ContactPtr = std::shared_ptr<Contact>;

    // The drop zone of the level with that index: the truck slows, the zone goes and the
    // controller completes the level.
    void arriveAtDrop(const Contact& contact, int levelIndex);
    void failed();
    void showInstruction(const Contact& contact, Encounter encounter);
    void closePrompt(Encounter encounter);
    // From the instruction zone to its encounter: traffic group cleared, music paused.
    void handOver(Encounter encounter);
    void slowTo(float drag);

    engine::TimedSequence WaitForstop(ContactPtr contact);
    engine::TimedSequence waitforoff(ContactPtr contact);
    engine::TimedSequence WaitForpause(ContactPtr contact);
    engine::TimedSequence CheckpointL1(ContactPtr contact);
    // instruction, instruction01 and instruction02, by the encounter they lead into.
    engine::TimedSequence instruction(ContactPtr contact, Encounter encounter);
    engine::TimedSequence instruction03(ContactPtr contact);
};
