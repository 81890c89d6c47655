// GamePlayVorn: the four wildlife encounters on the road. The instruction zone before each has
// taken the controls, slowed the truck, muted its engine, cleared a traffic group and paused the
// music; each encounter's last step gives all of that back in one frame.
#include "engine/engine.hpp"
#include "engine/parts/animator.hpp"
#include "engine/parts/waypoint_follower.hpp"
#include "gameplay/engine_sound.hpp"
#include "gameplay/game_play_vorn.hpp"

// Plays a timed animal scene, then returns the drive to the player. Each trigger method moves the
// view from DriveCamera to a camerasanim entry, shows its animals or its objects entry and starts
// a sequence, which waits the scene out and undoes those changes. The first two encounters share
// camerasanim[0], so one must not start while the other is running.
void GamePlayVorn::Lepord_Triger() {
    Hide_Drop_Point.at(0).setActive(true);
    camerasanim.at(0).setActive(true);
    DriveCamera.setActive(false);
    Bear.setActive(true);
    BearA.setActive(true);
    startSequence("Lepord_Triger01", Lepord_Triger01());
}

engine::TimedSequence GamePlayVorn::Lepord_Triger01() {
    Bear.get<engine::Animator>()->setEnabled(true);
    Bear.get<engine::WaypointFollower>()->setEnabled(true);
    BearA.get<engine::Animator>()->setEnabled(true);
    BearA.get<engine::WaypointFollower>()->setEnabled(true);
    co_await engine::wait(17);

    // Every encounter returns to this drag; without it the value the zone set to slow the truck
    // would stay.
    setTruckDrag(0.01f);
    // The traffic index follows the encounter, 0 to 3 in the order of this code, and has to name
    // the group that the zone before it cleared.
    traffic.at(0).setActive(true);
    DriveControls.setActive(true);
    DriveCamera.setActive(true);
    camerasanim.at(0).setActive(false);
    resumeMusic();
    Bear.setActive(false);
    BearA.setActive(false);
    radio->play();
    restoreEngineSound(plyrVorn.ref());
}

void GamePlayVorn::Crocdile_Triger() {
    DriveCamera.setActive(false);
    camerasanim.at(0).setActive(true);
    Crocdile_one.setActive(true);
    Crocdile_two.setActive(true);
    Crocdile_one.get<engine::Animator>()->setEnabled(true);
    Crocdile_two.get<engine::Animator>()->setEnabled(true);
    Crocdile_one.get<engine::WaypointFollower>()->setEnabled(true);
    Crocdile_two.get<engine::WaypointFollower>()->setEnabled(true);
    startSequence("crodile", crodile());
}

engine::TimedSequence GamePlayVorn::crodile() {
    // Crocdile_Triger has already started the animators and followers, so this sequence only waits
    // and restores.
    co_await engine::wait(18);

    DriveCamera.setActive(true);
    Crocdile_one.setActive(false);
    Crocdile_two.setActive(false);
    setTruckDrag(0.01f);
    traffic.at(1).setActive(true);
    camerasanim.at(0).setActive(false);
    DriveControls.setActive(true);
    resumeMusic();
    radio->play();
    restoreEngineSound(plyrVorn.ref());
}

void GamePlayVorn::Elephant_Triger() {
    objects.at(0).setActive(true);
    DriveCamera.setActive(false);
    camerasanim.at(1).setActive(true);
    startSequence("ElephantL003", ElephantL003());
}

engine::TimedSequence GamePlayVorn::ElephantL003() {
    co_await engine::wait(19);

    blkpnlanim.setActive(true);
    co_await engine::wait(2.7);

    // The cameras change 2.7 seconds after blkpnlanim comes on and 1 second before it goes, so the
    // cut is covered. The controls return at 19 + 2.7 + 1 = 22.7 seconds.
    DriveCamera.setActive(true);
    camerasanim.at(1).setActive(false);
    objects.at(0).setActive(false);
    co_await engine::wait(1);

    blkpnlanim.setActive(false);
    DriveControls.setActive(true);
    setTruckDrag(0.01f);
    traffic.at(2).setActive(true);
    resumeMusic();
    radio->play();
    restoreEngineSound(plyrVorn.ref());
}

void GamePlayVorn::Zebras_Triger() {
    DriveCamera.setActive(false);
    camerasanim.at(3).setActive(true);
    objects.at(8).setActive(true);
    startSequence("ZebraL005", ZebraL005());
}

engine::TimedSequence GamePlayVorn::ZebraL005() {
    co_await engine::wait(10);

    blkpnlanim.setActive(true);
    co_await engine::wait(2.7);

    // Same covered cut as in ElephantL003, with a shorter scene: the controls return at 10 + 2.7 +
    // 1 = 13.7 seconds.
    camerasanim.at(3).setActive(false);
    DriveCamera.setActive(true);
    objects.at(8).setActive(false);
    co_await engine::wait(1);

    blkpnlanim.setActive(false);
    DriveControls.setActive(true);
    setTruckDrag(0.01f);
    traffic.at(3).setActive(true);
    resumeMusic();
    radio->play();
    restoreEngineSound(plyrVorn.ref());
}
