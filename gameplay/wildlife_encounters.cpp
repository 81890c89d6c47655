/*
 * Runs four animal cut-scenes, each by swapping the chase camera for a scene camera, showing the
 * animals, waiting, and then handing the road back to the player. start() picks a starter method,
 * which makes the visible changes at once and gives the owner a timed sequence for the rest. The
 * sequences read the scene through the references in m_refs after their waits, so this helper and
 * the controller's fields must outlive them.
 */
#include "gameplay/wildlife_encounters.hpp"

#include <array>

#include "engine/parts/animator.hpp"
#include "engine/parts/rigid_body.hpp"
#include "engine/parts/waypoint_follower.hpp"
#include "gameplay/engine_sound.hpp"

void WildlifeEncounters::setWalking(const engine::SceneRef& animal) {
    animal.get<engine::Animator>()->setEnabled(true);
    animal.get<engine::WaypointFollower>()->setEnabled(true);
}

void WildlifeEncounters::soundBack() const {
    // The paused music returns only if its switch object is active, while the radio and engine
    // sound return regardless.
    if (m_refs.musicSwitchOn.activeInHierarchy()) {
        m_refs.gameMusic->play();
    }
    m_refs.radio->play();
    restoreEngineSound(m_refs.truck.ref());
}

// The enum value is the table index, so reordering Encounter without this table would start the
// wrong scene; at() throws for a value outside 0 to 3.
void WildlifeEncounters::start(Encounter encounter) {
    // In the order of Encounter.
    static constexpr std::array<void (WildlifeEncounters::*)(), 4> kStarts{
        &WildlifeEncounters::leopards, &WildlifeEncounters::crocodiles,
        &WildlifeEncounters::elephants, &WildlifeEncounters::zebras};
    (this->*kStarts.at(static_cast<size_t>(encounter)))();
}

const engine::SceneRef& WildlifeEncounters::trafficOf(Encounter encounter) const {
    return m_refs.traffic[static_cast<size_t>(encounter)];
}

void WildlifeEncounters::driveOn(Encounter encounter) const {
    m_refs.driveControls.setActive(true);
    m_refs.truck.ref().get<engine::RigidBody>()->setDrag(0.01f);
    trafficOf(encounter).setActive(true);
    soundBack();
}

void WildlifeEncounters::leopards() {
    m_refs.dropPoints.at(0).setActive(true);
    m_refs.cutSceneCameras.at(0).setActive(true);
    m_refs.driveCamera.setActive(false);
    m_refs.leopard.setActive(true);
    m_refs.leopardMate.setActive(true);
    m_owner.startSequence("Lepord_Triger01", Lepord_Triger01());
}

engine::TimedSequence WildlifeEncounters::Lepord_Triger01() {
    const Refs& r = m_refs;
    setWalking(r.leopard);
    setWalking(r.leopardMate);
    co_await engine::wait(17);

    // From here to the end there is no wait, so controls, drag, traffic and sound come back
    // together.
    r.truck.ref().get<engine::RigidBody>()->setDrag(0.01f);
    trafficOf(Encounter::Leopards).setActive(true);
    r.driveControls.setActive(true);
    r.driveCamera.setActive(true);
    r.cutSceneCameras.at(0).setActive(false);
    if (r.musicSwitchOn.activeInHierarchy()) {
        r.gameMusic->play();
    }
    r.leopard.setActive(false);
    r.leopardMate.setActive(false);
    r.radio->play();
    restoreEngineSound(r.truck.ref());
}

// Unlike the leopards, the crocodiles are set moving before the sequence is created, so the
// sequence holds only the 18-second watch and the return to driving.
void WildlifeEncounters::crocodiles() {
    const Refs& r = m_refs;
    r.driveCamera.setActive(false);
    r.cutSceneCameras.at(0).setActive(true);
    r.crocodileOne.setActive(true);
    r.crocodileTwo.setActive(true);
    r.crocodileOne.get<engine::Animator>()->setEnabled(true);
    r.crocodileTwo.get<engine::Animator>()->setEnabled(true);
    r.crocodileOne.get<engine::WaypointFollower>()->setEnabled(true);
    r.crocodileTwo.get<engine::WaypointFollower>()->setEnabled(true);
    m_owner.startSequence("crodile", crodile());
}

engine::TimedSequence WildlifeEncounters::crodile() {
    const Refs& r = m_refs;
    co_await engine::wait(18);

    r.driveCamera.setActive(true);
    r.crocodileOne.setActive(false);
    r.crocodileTwo.setActive(false);
    r.truck.ref().get<engine::RigidBody>()->setDrag(0.01f);
    trafficOf(Encounter::Crocodiles).setActive(true);
    r.cutSceneCameras.at(0).setActive(false);
    r.driveControls.setActive(true);
    soundBack();
}

void WildlifeEncounters::elephants() {
    const engine::SceneRef& camera = m_refs.cutSceneCameras.at(1);
    const engine::SceneRef& elephants = m_refs.objects.at(0);
    elephants.setActive(true);
    m_refs.driveCamera.setActive(false);
    camera.setActive(true);
    // Driving resumes after 22.7 seconds: 19 of watching, 2.7 of fade, and 1 more before the fade
    // panel goes off.
    m_owner.startSequence("ElephantL003",
                          watchThenFade(19, camera, elephants, Encounter::Elephants, true));
}

void WildlifeEncounters::zebras() {
    const engine::SceneRef& camera = m_refs.cutSceneCameras.at(3);
    m_refs.driveCamera.setActive(false);
    camera.setActive(true);
    const engine::SceneRef& zebras = m_refs.objects.at(8);
    zebras.setActive(true);
    m_owner.startSequence("ZebraL005", watchThenFade(10, camera, zebras, Encounter::Zebras, false));
}

// camera and animals are references kept across three waits, so they must name entries that
// outlive the sequence, not a caller's temporaries.
engine::TimedSequence WildlifeEncounters::watchThenFade(double watchSeconds,
                                                        const engine::SceneRef& camera,
                                                        const engine::SceneRef& animals,
                                                        Encounter encounter,
                                                        bool chaseCameraFirst) {
    co_await engine::wait(watchSeconds);

    m_refs.blackFade.setActive(true);
    co_await engine::wait(2.7);

    // With the chase camera first, both cameras are briefly on; in the other order both are
    // briefly off. Either way no wait falls between the two calls.
    if (chaseCameraFirst) {
        m_refs.driveCamera.setActive(true);
        camera.setActive(false);
    } else {
        camera.setActive(false);
        m_refs.driveCamera.setActive(true);
    }
    animals.setActive(false);
    co_await engine::wait(1);

    m_refs.blackFade.setActive(false);
    driveOn(encounter);
}
