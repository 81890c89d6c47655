#pragma once
// The behaviour on the player's truck: turns contacts with tagged volumes (drop zones, fail
// zones, animal-sound zones, the checkpoint, instruction zones) into game events on the
// gameplay controller, hands the truck to the player when the start button is pressed, and
// switches the driving view between the chase camera and the cab.

#include <memory>

#include "engine/class_registry.hpp"
#include "engine/scene_ref.hpp"
#include "engine/timed_sequence.hpp"
#include "gameplay/truck_contact_handler.hpp"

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

  private:
    // One contact: the follow-ups it starts hold it, so each refers to its own zone even when
    // later contacts happen meanwhile.
    struct Contact {
        PlayerVORN* player;
        engine::SceneRef zone;
        const std::string& tag() const { return zone.object().tag(); }
    };
    using ContactPtr = std::shared_ptr<Contact>;

    void arriveAtDrop(const Contact& contact, void (GamePlayVorn::*complete)());
    void failed();
    void showInstruction(const Contact& contact, size_t panel);
    void slowTo(float drag);

    engine::TimedSequence WaitForstop(ContactPtr contact);
    engine::TimedSequence waitforoff(ContactPtr contact);
    engine::TimedSequence WaitForpause(ContactPtr contact);
    engine::TimedSequence CheckpointL1(ContactPtr contact);
    engine::TimedSequence instruction(ContactPtr contact);
    engine::TimedSequence instruction01(ContactPtr contact);
    engine::TimedSequence instruction02(ContactPtr contact);
    engine::TimedSequence instruction03(ContactPtr contact);
};
