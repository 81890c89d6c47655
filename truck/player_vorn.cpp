/*
 * Matches the tag of a volume the truck touches against a fixed table and runs that row's effect
 * on the gameplay controller. Effects that need time continue as timed sequences, which wait, then
 * stop sounds, hide the checkpoint or walk an instruction prompt through a black screen into its
 * encounter. Shared state lives in the controller reached through GameVorn, so that reference must
 * be bound before the first contact. Two further entry points, for the start and view buttons,
 * stand apart from the contacts.
 */
#include "truck/player_vorn.hpp"

#include "ads/ads_manager.hpp"
#include "engine/parts/audio_source.hpp"
#include "engine/parts/box_collider.hpp"
#include "engine/parts/rigid_body.hpp"
#include "gameplay/engine_sound.hpp"
#include "gameplay/game_play_vorn.hpp"

void PlayerVORN::describe(engine::ClassBuilder<PlayerVORN>& c) {
    WC_OP(c, instruction_OK);
    WC_OP(c, ChangeView);
}

// Flips the cab view's own flag and leaves the chase camera alone, so a press while the
// surrounding rig is off still changes which view shows when the rig returns.
void PlayerVORN::ChangeView() {
    CabView.setActive(!CabView->activeSelf());
}

void PlayerVORN::instruction_OK() {
    plyer.get<engine::RigidBody>()->setKinematic(false);
    GameVorn->DriveControls.setActive(true);
}

// Every row is its own test on the zone's tag, read afresh, in table order; no effect changes a
// tag, so one contact fires at most one row.
void PlayerVORN::onTriggerEnter(engine::Object& other) {
    using Tags = TriggerTags;
    // Shared ownership keeps the contact alive after this method returns: a sequence takes its
    // pointer by value and may read the zone seconds later.
    auto contact = std::make_shared<Contact>(
        Contact{this, engine::SceneRef(other.shared_from_this(), "PlayerVORN.zone")});
    // The position in the table is the level index, so the order of the tags matters: "DropL4"
    // sits at position 3 and completes index 3.
    for (size_t level = 0; level < Tags::drop.size(); ++level) {
        if (contact->tag() == Tags::drop[level]) {
            arriveAtDrop(*contact, static_cast<int>(level));
        }
    }
    if (contact->tag() == Tags::fail) {
        failed();
    }
    if (contact->tag() == Tags::goatSounds) {
        GameVorn->Goat_Sound->play();
        GameVorn->Cow_Sound->play();
        startSequence("WaitForstop", WaitForstop(contact));
    }
    if (contact->tag() == Tags::crowSounds) {
        GameVorn->Crow_Sound->play();
        GameVorn->Cow_Sound->play();
        startSequence("waitforoff", waitforoff(contact));
    }
    if (contact->tag() == Tags::sheepSounds) {
        GameVorn->Sheep_Sound->play();
        startSequence("WaitForpause", WaitForpause(contact));
    }
    if (contact->tag() == Tags::checkpoint) {
        // The zone needs a first child with at least two children of its own. The second is shown
        // in place of the first, and the zone stays on for now so that the swap can be seen.
        contact->zone.child(0).child(1).setActive(true);
        contact->zone.child(0).child(0).setActive(false);
        startSequence("CheckpointL1", CheckpointL1(contact));
    }
    if (contact->tag() == Tags::instruction[0]) {
        showInstruction(*contact, Encounter::Leopards);
        startSequence("instruction", instruction(contact, Encounter::Leopards));
    }
    if (contact->tag() == Tags::instruction[1]) {
        showInstruction(*contact, Encounter::Crocodiles);
        startSequence("instruction01", instruction(contact, Encounter::Crocodiles));
    }
    if (contact->tag() == Tags::instruction[2]) {
        showInstruction(*contact, Encounter::Elephants);
        startSequence("instruction02", instruction(contact, Encounter::Elephants));
    }
    // The fourth zone first takes the chase camera, not the controls, and slows less.
    if (contact->tag() == Tags::instruction[3]) {
        // showInstruction is not used here because it would take the controls at once;
        // instruction03 shows the prompt and takes them after the lookout shot.
        contact->zone.setActive(false);
        GameVorn->zebraLookout().setActive(true);
        GameVorn->DriveCamera.setActive(false);
        slowTo(1.1f);
        muteEngineSound(GameVorn->plyrVorn.ref());
        startSequence("instruction03", instruction03(contact));
    }
}

// The drag stays until the next call replaces it; this class does not put the earlier value back.
void PlayerVORN::slowTo(float drag) {
    GameVorn->plyrVorn.ref().get<engine::RigidBody>()->setDrag(drag);
}

// Level 1 calls the controller before slowing and hiding the zone; the others call it last.
void PlayerVORN::arriveAtDrop(const Contact& contact, int levelIndex) {
    if (levelIndex == 0) {
        GameVorn->completeLevel(levelIndex);
    }
    slowTo(4);
    contact.zone.setActive(false);
    if (levelIndex != 0) {
        GameVorn->completeLevel(levelIndex);
    }
}

// The fail zone stays active; the truck's own collider goes off and stays off.
void PlayerVORN::failed() {
    GamePlayVorn& game = GameVorn.part();
    game.FailPanel.setActive(true);
    game.radio->pause();
    // Silenced by volume, whereas the radio above is paused.
    game.Game_Play_Sound.ref().get<engine::AudioSource>()->setVolume(0);
    game.MainMenuSound.ref().get<engine::AudioSource>()->setVolume(0.3f);
    game.DriveControls.setActive(false);
    engine::SceneRef(object().shared_from_this(), "PlayerVORN")
        .get<engine::BoxCollider>()
        ->setEnabled(false);
    // With no live ads manager the failure is still complete, since the panel, sounds, controls
    // and collider are dealt with first.
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdmobInterstitial();
        ads->showAdMobRectangleBannerBottomLeft();
        ads->showAdMobBannerTopLeft();
        ads->hideAdmobTopBanner();
    }
}

void PlayerVORN::showInstruction(const Contact& contact, Encounter encounter) {
    contact.zone.setActive(false);
    GameVorn->instructionPrompt(encounter).setActive(true);
    GameVorn->DriveControls.setActive(false);
    slowTo(5);
    muteEngineSound(GameVorn->plyrVorn.ref());
}

engine::TimedSequence PlayerVORN::WaitForstop(ContactPtr /*contact*/) {
    co_await engine::wait(3);
    GameVorn->Goat_Sound->stop();
    GameVorn->Cow_Sound->stop();
}

engine::TimedSequence PlayerVORN::waitforoff(ContactPtr /*contact*/) {
    co_await engine::wait(3);
    GameVorn->Crow_Sound->stop();
    GameVorn->Cow_Sound->stop();
}

// A stop, not a pause.
engine::TimedSequence PlayerVORN::WaitForpause(ContactPtr /*contact*/) {
    co_await engine::wait(3);
    GameVorn->Sheep_Sound->stop();
}

// The one follow-up that reads its contact, to hide the zone and with it both children swapped on
// entry.
engine::TimedSequence PlayerVORN::CheckpointL1(ContactPtr contact) {
    co_await engine::wait(2);
    contact->zone.setActive(false);
}

// The prompt goes after a fade to black, and the encounter takes over behind it.
void PlayerVORN::closePrompt(Encounter encounter) {
    GameVorn->instructionPrompt(encounter).setActive(false);
    GameVorn->blkpnlanim.setActive(true);
}

// Runs while the black panel still covers the view; the panel goes and the encounter starts with
// no wait between them.
void PlayerVORN::handOver(Encounter encounter) {
    GameVorn->encounterTraffic(encounter).setActive(false);
    GameVorn->blkpnlanim.setActive(false);
    GameVorn->Game_Play_Sound->pause();
    GameVorn->radio->pause();
    GameVorn->startEncounter(encounter);
}

// The prompt stands for 3.5 seconds and the fade for 2.7, so the encounter starts 6.2 seconds
// after contact.
engine::TimedSequence PlayerVORN::instruction(ContactPtr /*contact*/, Encounter encounter) {
    co_await engine::wait(3.5);
    closePrompt(encounter);
    co_await engine::wait(2.7);
    handOver(encounter);
}

engine::TimedSequence PlayerVORN::instruction03(ContactPtr /*contact*/) {
    // The player still drives during this wait, at drag 1.1. With the two waits below, the
    // encounter starts 4.5 + 3.5 + 2.7 = 10.7 seconds after contact.
    co_await engine::wait(4.5);

    GameVorn->DriveCamera.setActive(true);
    GameVorn->zebraLookout().setActive(false);
    GameVorn->instructionPrompt(Encounter::Zebras).setActive(true);
    GameVorn->DriveControls.setActive(false);
    // Raises the drag from 1.1 to the value the other prompts use; the engine sound was already
    // muted on contact.
    slowTo(5);
    co_await engine::wait(3.5);
    closePrompt(Encounter::Zebras);
    co_await engine::wait(2.7);
    handOver(Encounter::Zebras);
}
