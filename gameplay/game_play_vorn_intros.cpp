// GamePlayVorn: the ten level intros and the skips of intros 1 to 4. Each intro ends by handing
// the view to the driver with the start button shown; none switches the driving controls on.
#include "ads/ads_manager.hpp"
#include "engine/engine.hpp"
#include "gameplay/game_play_vorn.hpp"

// Stages each level's opening cut-scene and lets the player cut the first four short. An intro
// switches on its Timelines entry, moves the truck to its PlayerStartPostion entry and, where an
// animal is loaded, swaps the walking one for the one carried in the truck. Its waits must add up
// to the level's kIntroLength entry, because the cut-scenes are timed to that. Intros and skips
// set the same scene objects, so a change to the last step of intros 1 to 4 needs the same change
// in the matching skip.
engine::TimedSequence GamePlayVorn::level01() {
    objects.at(15).setActive(true);
    Timelines.at(0).setActive(true);
    placeTruckAt(PlayerStartPostion.at(0));
    co_await engine::wait(15);

    skipbtnz.at(0).setActive(true);
    co_await engine::wait(96);

    skipbtnz.at(0).setActive(false);
    Black_Pannel.setActive(true);
    co_await engine::wait(2);

    DriveCamera.setActive(true);
    gates.at(0).setActive(true);
    Timelines.at(0).setActive(false);
    Black_Pannel.setActive(false);
    StartBtn.setActive(true);
    objects.at(1).setActive(true);
}

engine::TimedSequence GamePlayVorn::level02() {
    placeTruckAt(PlayerStartPostion.at(1));
    objects.at(15).setActive(true);
    Timelines.at(1).setActive(true);
    // Set in the first step, long before the skip button shows at 8 seconds, so Skip_Button2 has
    // no need to set it. Level01 leaves this to its last step, which is why Skip_Button does set
    // it.
    gates.at(0).setActive(true);
    playerbackdoor.setActive(false);
    co_await engine::wait(8);

    skipbtnz.at(1).setActive(true);
    co_await engine::wait(15);

    WoodinPlayer.setActive(true);
    Man.at(0).setActive(true);
    setWalking(Man.at(0));
    Goat_Sound->play();
    Goats.at(0).setActive(true);
    co_await engine::wait(15);

    Goat_Sound->pause();
    co_await engine::wait(2);

    // The button goes at 8 + 15 + 15 + 2 = 40 seconds, so the last second under Black_Pannel
    // cannot be skipped. The total is 41, as in kIntroLength[1].
    skipbtnz.at(1).setActive(false);
    Black_Pannel.setActive(true);
    co_await engine::wait(1);

    // The loading figures are put away and Goats[1] appears in the same step that lifts
    // Black_Pannel, so the swap is not seen.
    WoodinPlayer.setActive(false);
    Man.at(0).setActive(false);
    Goats.at(0).setActive(false);
    Goats.at(1).setActive(true);
    Timelines.at(1).setActive(false);
    DriveCamera.setActive(true);
    playerbackdoor.setActive(true);
    Black_Pannel.setActive(false);
    StartBtn.setActive(true);
    objects.at(1).setActive(true);
}

engine::TimedSequence GamePlayVorn::level03() {
    objects.at(5).setActive(true);
    objects.at(6).setActive(false);
    Timelines.at(2).setActive(true);
    placeTruckAt(PlayerStartPostion.at(2));
    playerbackdoor.setActive(false);
    WoodinPlayer.setActive(true);
    co_await engine::wait(10);

    skipbtnz.at(2).setActive(true);
    co_await engine::wait(34.5);

    Cowhide.setActive(false);
    Cow_Walk.setActive(true);
    setWalking(Cow_Walk);
    setWalking(Man.at(1));
    co_await engine::wait(12);

    // The button stays up until this hand-over at 10 + 34.5 + 12 = 56.5 seconds, so a skip can
    // come at any point after the first 10.
    skipbtnz.at(2).setActive(false);
    WoodinPlayer.setActive(false);
    Cow_Walk.setActive(false);
    Man.at(1).setActive(false);
    Cow_in_Player.setActive(true);
    Timelines.at(2).setActive(false);
    DriveCamera.setActive(true);
    // The marker that CompleteL3 hides again. Skip_Button3 has to show it as well, or a skipped
    // intro would leave it as it was.
    Hide_Drop_Point.at(2).setActive(true);
    blkpnlanim.setActive(false);
    StartBtn.setActive(true);
    playerbackdoor.setActive(true);
    objects.at(1).setActive(true);
}

// The truck stays where the scene put it until the second step.
engine::TimedSequence GamePlayVorn::level04() {
    Timelines.at(3).setActive(true);
    co_await engine::wait(16.5);

    // The truck must be in place by the time the skip button shows, because Skip_Button4 does not
    // move it. Showing the button in an earlier step would let a skip start the drive from the
    // wrong spot.
    placeTruckAt(PlayerStartPostion.at(3));
    skipbtnz.at(3).setActive(true);
    co_await engine::wait(19);

    blkpnlanim.setActive(true);
    co_await engine::wait(4.5);

    Cage_in_Player.setActive(true);
    blkpnlanim.setActive(false);
    DriveCamera.setActive(true);
    Timelines.at(3).setActive(false);
    skipbtnz.at(3).setActive(false);
    StartBtn.setActive(true);
    // CompleteL4 switches this entry off again, so the intro and its skip must both leave it on.
    objects.at(2).setActive(true);
}

engine::TimedSequence GamePlayVorn::level05() {
    objects.at(6).setActive(true);
    objects.at(12).setActive(true);
    objects.at(13).setActive(true);
    Timelines.at(4).setActive(true);
    playerbackdoor.setActive(false);
    placeTruckAt(PlayerStartPostion.at(4));
    co_await engine::wait(2);

    WoodinPlayer.setActive(true);
    Deer_Still.setActive(false);
    Deer_Move.setActive(true);
    setWalking(Man.at(2));
    co_await engine::wait(13);

    // The cover comes on at 2 + 13 = 15 seconds and hides the swap from Deer_Move to
    // Deer_in_Player at 17, the value of kIntroLength[4].
    Black_Pannel.setActive(true);
    co_await engine::wait(2);

    Man.at(2).setActive(false);
    Deer_in_Player.setActive(true);
    Deer_Move.setActive(false);
    WoodinPlayer.setActive(false);
    Timelines.at(4).setActive(false);
    DriveCamera.setActive(true);
    Black_Pannel.setActive(false);
    StartBtn.setActive(true);
    playerbackdoor.setActive(true);
    objects.at(2).setActive(true);
}

engine::TimedSequence GamePlayVorn::level06() {
    objects.at(14).setActive(true);
    Timelines.at(5).setActive(true);
    placeTruckAt(PlayerStartPostion.at(5));
    co_await engine::wait(20);

    // The truck is dressed for loading only now, 20 seconds in; most other loading intros do this
    // in their first step.
    WoodinPlayer.setActive(true);
    playerbackdoor.setActive(false);
    Elephant_in_Cage.setActive(false);
    Elephant_mover.setActive(true);
    setWalking(Man.at(3));
    co_await engine::wait(9);

    Black_Pannel.setActive(true);
    // Here the swap is made as the cover comes on, at 20 + 9 = 29 seconds, and the 2 second wait
    // after it keeps the result hidden until the hand-over at 31.
    Elephant_mover.setActive(false);
    manalong_elephant.setActive(false);
    Elephan_in_player.setActive(true);
    co_await engine::wait(2);

    Black_Pannel.setActive(false);
    WoodinPlayer.setActive(false);
    StartBtn.setActive(true);
    Timelines.at(5).setActive(false);
    DriveCamera.setActive(true);
    playerbackdoor.setActive(true);
    objects.at(1).setActive(true);
}

engine::TimedSequence GamePlayVorn::level07() {
    Timelines.at(6).setActive(true);
    placeTruckAt(PlayerStartPostion.at(6));
    WoodinPlayer.setActive(true);
    playerbackdoor.setActive(false);
    co_await engine::wait(12);

    Camel_Still.setActive(false);
    Camel_Move.setActive(true);
    setWalking(Man.at(4));
    co_await engine::wait(9);

    Black_Pannel.setActive(true);
    Man.at(4).setActive(false);
    Camel_Player.setActive(true);
    Camel_Move.setActive(false);
    WoodinPlayer.setActive(false);
    // The view goes back to the driver at 12 + 9 = 21 seconds, still behind Black_Pannel. The
    // start button waits for the cover to lift at 24.
    DriveCamera.setActive(true);
    playerbackdoor.setActive(true);
    Timelines.at(6).setActive(false);
    co_await engine::wait(3);

    Black_Pannel.setActive(false);
    StartBtn.setActive(true);
    objects.at(9).setActive(true);
}

engine::TimedSequence GamePlayVorn::level08() {
    Timelines.at(7).setActive(true);
    objects.at(11).setActive(true);
    WoodinPlayer.setActive(true);
    playerbackdoor.setActive(false);
    placeTruckAt(PlayerStartPostion.at(7));
    co_await engine::wait(8);

    Sheep_Still.setActive(false);
    Sheep_Mover.setActive(true);
    setWalking(Man.at(5));
    co_await engine::wait(14);

    Black_Pannel.setActive(true);
    WoodinPlayer.setActive(false);
    ManL8.setActive(false);
    // The animal changes places at 8 + 14 = 22 seconds, as the cover comes on; the timeline keeps
    // running behind it until 23.5.
    Sheep_Mover.setActive(false);
    Sheep_in_player.setActive(true);
    co_await engine::wait(1.5);

    Black_Pannel.setActive(false);
    Timelines.at(7).setActive(false);
    DriveCamera.setActive(true);
    StartBtn.setActive(true);
    playerbackdoor.setActive(true);
    objects.at(10).setActive(true);
}

// The farm hand Man[6] stays visible after the hand-over.
engine::TimedSequence GamePlayVorn::level09() {
    objects.at(13).setActive(true);
    Timelines.at(8).setActive(true);
    placeTruckAt(PlayerStartPostion.at(8));
    WoodinPlayer.setActive(true);
    playerbackdoor.setActive(false);
    co_await engine::wait(7.5);

    Beer_in_Cage.setActive(false);
    Beer_Move.setActive(true);
    // Activated before setWalking is called on it, as with Man[0] in level02 and Man[7] in
    // level10.
    Man.at(6).setActive(true);
    setWalking(Man.at(6));
    co_await engine::wait(7);

    Black_Pannel.setActive(true);
    co_await engine::wait(1.5);

    // Reached at 7.5 + 7 + 1.5 = 16 seconds, matching kIntroLength[8]. The carried animal appears
    // and the walking one goes in the step that lifts the cover.
    Beer_in_Player.setActive(true);
    Beer_Move.setActive(false);
    WoodinPlayer.setActive(false);
    Black_Pannel.setActive(false);
    Timelines.at(8).setActive(false);
    DriveCamera.setActive(true);
    StartBtn.setActive(true);
    playerbackdoor.setActive(true);
    objects.at(12).setActive(true);
    objects.at(1).setActive(true);
}

engine::TimedSequence GamePlayVorn::level10() {
    objects.at(14).setActive(true);
    Timelines.at(9).setActive(true);
    placeTruckAt(PlayerStartPostion.at(9));
    WoodinPlayer.setActive(true);
    playerbackdoor.setActive(false);
    co_await engine::wait(15);

    Zaibra_in_cage.setActive(false);
    Zaiber_move.setActive(true);
    Man.at(7).setActive(true);
    setWalking(Man.at(7));
    co_await engine::wait(10);

    Black_Pannel.setActive(true);
    co_await engine::wait(2);

    // Reached at 15 + 10 + 2 = 27 seconds. The whole hand-over is one step, so the order of these
    // lines does not show on screen.
    WoodinPlayer.setActive(false);
    playerbackdoor.setActive(true);
    Zaiber_move.setActive(false);
    Zaibra_in_Player.setActive(true);
    Black_Pannel.setActive(false);
    Man.at(7).setActive(false);
    StartBtn.setActive(true);
    DriveCamera.setActive(true);
    Timelines.at(9).setActive(false);
    objects.at(1).setActive(true);
}

// Offline, or with a Home, Restart or Next load under way, the skip does nothing at all; without
// an ads manager it only logs. A skip does not look at how far its intro has got.
bool GamePlayVorn::skipAllowed() {
    // Checked first, so a refused press neither asks for an ad nor reaches the stopAllSequences
    // call that would end the pending load.
    if (sceneLoadPending) {
        return false;
    }
    if (!engine::device().networkReachable()) {
        return false;
    }
    engine::log().info("Internet Connection Available");
    AdsManager* ads = AdsManager::live();
    if (ads == nullptr) {
        engine::log().info("AdmobAdManager instance is NOT available");
        return false;
    }
    // Asked for only after every check has passed. The skip does not wait for the ad or look at
    // whether one was shown.
    ads->showAdmobInterstitial();
    return true;
}

// Each skip leaves the scene as its intro's last step would, hides the intro's dialogue box and
// skip button, then stops every sequence of this controller.
void GamePlayVorn::Skip_Button() {
    if (!skipAllowed()) {
        return;
    }
    DriveCamera.setActive(true);
    objects.at(1).setActive(true);
    gates.at(0).setActive(true);
    Timelines.at(0).setActive(false);
    Black_Pannel.setActive(false);
    dialogbox.at(0).setActive(false);
    StartBtn.setActive(true);
    skipbtnz.at(0).setActive(false);
    // Without this the waiting intro would carry on: after a skip at 20 seconds it would still
    // raise Black_Pannel at 111, in the middle of the drive.
    stopAllSequences();
}

void GamePlayVorn::Skip_Button2() {
    if (!skipAllowed()) {
        return;
    }
    WoodinPlayer.setActive(false);
    // The intro shows Man[0] and Goats[0] at 8 + 15 = 23 seconds. A later press has to put them
    // away; an earlier one finds them not yet shown by it.
    Man.at(0).setActive(false);
    Goats.at(0).setActive(false);
    Goats.at(1).setActive(true);
    Timelines.at(1).setActive(false);
    DriveCamera.setActive(true);
    playerbackdoor.setActive(true);
    Black_Pannel.setActive(false);
    objects.at(1).setActive(true);
    dialogbox.at(1).setActive(false);
    StartBtn.setActive(true);
    skipbtnz.at(1).setActive(false);
    stopAllSequences();
}

void GamePlayVorn::Skip_Button3() {
    if (!skipAllowed()) {
        return;
    }
    WoodinPlayer.setActive(false);
    Cow_Walk.setActive(false);
    Man.at(1).setActive(false);
    // The cow has to be in the truck even if the press came before Cow_Walk appeared at 44.5
    // seconds, since the stopped intro can no longer put it there.
    Cow_in_Player.setActive(true);
    Timelines.at(2).setActive(false);
    DriveCamera.setActive(true);
    Hide_Drop_Point.at(2).setActive(true);
    blkpnlanim.setActive(false);
    playerbackdoor.setActive(true);
    objects.at(1).setActive(true);
    dialogbox.at(2).setActive(false);
    StartBtn.setActive(true);
    skipbtnz.at(2).setActive(false);
    stopAllSequences();
}

void GamePlayVorn::Skip_Button4() {
    if (!skipAllowed()) {
        return;
    }
    Cage_in_Player.setActive(true);
    // The cover comes on at 16.5 + 19 = 35.5 seconds while the skip button is still up. A press
    // between then and 40 would otherwise leave it over the driver's view.
    blkpnlanim.setActive(false);
    DriveCamera.setActive(true);
    Timelines.at(3).setActive(false);
    skipbtnz.at(3).setActive(false);
    objects.at(2).setActive(true);
    // There is no dialogue box to hide here: the dialogbox list has three entries, used by the
    // first three skips.
    StartBtn.setActive(true);
    stopAllSequences();
}
