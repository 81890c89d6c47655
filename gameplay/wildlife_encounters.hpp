#pragma once
// The four wildlife encounters on the road. The instruction zone before each has taken the
// controls, slowed the truck, muted its engine, cleared a traffic group and paused the music;
// each encounter's last step gives all of that back in one frame. Their sequences belong to the
// controller that holds this helper, so the trace names it as their owner.

#include "engine/core/behaviour.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/core/sized_list.hpp"
#include "engine/core/timed_sequence.hpp"
#include "engine/parts/audio_source.hpp"
#include "gameplay/truck_contact_handler.hpp"

// The encounters in the order of the instruction zones that lead into them.
enum class Encounter { Leopards, Crocodiles, Elephants, Zebras };

class WildlifeEncounters {
  public:
    // The controller's fields the encounters drive.
    struct Refs {
        const engine::PartRef<TruckContactHandler>& truck;
        const engine::SizedList<engine::SceneRef, 10>& dropPoints;  // entry 0: the leopards'
        const engine::SizedList<engine::SceneRef, 4>& cutSceneCameras;
        const engine::SizedList<engine::SceneRef, 10>& traffic;
        const engine::SizedList<engine::SceneRef, 16>& objects;  // 0 elephants, 8 zebras
        const engine::SceneRef& driveCamera;
        const engine::SceneRef& driveControls;
        const engine::SceneRef& blackFade;
        const engine::SceneRef& leopard;
        const engine::SceneRef& leopardMate;
        const engine::SceneRef& crocodileOne;
        const engine::SceneRef& crocodileTwo;
        const engine::SceneRef& musicSwitchOn;
        const engine::PartRef<engine::AudioSource>& gameMusic;
        const engine::PartRef<engine::AudioSource>& radio;
    };

    WildlifeEncounters(engine::Behaviour& owner, Refs refs) : m_owner(owner), m_refs(refs) {}

    void start(Encounter encounter);
    // The traffic group an encounter's zone clears and the encounter gives back (traffic 0 to 3).
    const engine::SceneRef& trafficOf(Encounter encounter) const;

  private:
    void leopards();
    void crocodiles();
    void elephants();
    void zebras();
    static void setWalking(const engine::SceneRef& animal);
    // Music (if its switch is on), radio and engine sound back, as every encounter ends.
    void soundBack() const;
    // The end of the elephant and zebra encounters, after their fade: the controls, speed and
    // the traffic group back, then the sound.
    void driveOn(Encounter encounter) const;

    engine::TimedSequence Lepord_Triger01();
    engine::TimedSequence crodile();
    // ElephantL003 and ZebraL005: the animals watched from `camera`, a fade to black, the chase
    // camera back (switched on before or after `camera` goes off), and a fade in to drive on.
    engine::TimedSequence watchThenFade(double watchSeconds, const engine::SceneRef& camera,
                                        const engine::SceneRef& animals, Encounter encounter,
                                        bool chaseCameraFirst);

    engine::Behaviour& m_owner;
    Refs m_refs;
};
