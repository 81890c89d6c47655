// GamePlayVorn: level completion and the reward. Each level's operation starts its closing
// sequence and mutes the engine; every closing sequence ends by starting Complete.
#include <algorithm>
#include <climits>
#include <string>

#include "ads/ads_manager.hpp"
#include "engine/engine.hpp"
#include "engine/parts/animator.hpp"
#include "engine/parts/rigid_body.hpp"
#include "engine/services/preference_store.hpp"
#include "frontend/level_selection.hpp"
#include "gameplay/engine_sound.hpp"
#include "gameplay/game_play_vorn.hpp"
#include "keys/pref_keys.hpp"

void GamePlayVorn::DropLevel1() {
    startSequence("Drop1", Drop1());
    muteEngineSound(plyrVorn.ref());
}

void GamePlayVorn::Complete_L2() {
    startSequence("CompleteL2", CompleteL2());
    muteEngineSound(plyrVorn.ref());
}

void GamePlayVorn::Complete_L3() {
    startSequence("CompleteL3", CompleteL3());
    muteEngineSound(plyrVorn.ref());
}

void GamePlayVorn::Complete_L4() {
    startSequence("CompleteL4", CompleteL4());
    muteEngineSound(plyrVorn.ref());
}

void GamePlayVorn::Complete_L5() {
    startSequence("CompleteL5", CompleteL5());
    muteEngineSound(plyrVorn.ref());
}

void GamePlayVorn::Complete_L6() {
    startSequence("CompleteL6", CompleteL6());
    muteEngineSound(plyrVorn.ref());
}

void GamePlayVorn::Complete_L7() {
    startSequence("CompleteL7", CompleteL7());
    muteEngineSound(plyrVorn.ref());
}

void GamePlayVorn::Complete_L8() {
    startSequence("CompleteL8", CompleteL8());
    muteEngineSound(plyrVorn.ref());
}

void GamePlayVorn::Complete_L9() {
    startSequence("CompleteL9", CompleteL9());
    muteEngineSound(plyrVorn.ref());
}

void GamePlayVorn::Complete_L10() {
    startSequence("CompleteL10", CompleteL10());
    muteEngineSound(plyrVorn.ref());
}

void GamePlayVorn::CompletePannel() {
    startSequence("Complete", Complete());
}

// Volume changes go to the first audio source of the object carrying the named source.
void GamePlayVorn::setFirstSourceVolume(const engine::PartRef<engine::AudioSource>& source,
                                        float volume) {
    source.ref().get<engine::AudioSource>()->setVolume(volume);
}

// The victory panel, menu music in place of game music, and the reward.
void GamePlayVorn::victoryEnding() {
    victorypnnl.setActive(true);
    Goat_Sound->stop();
    setFirstSourceVolume(Game_Play_Sound, 0);
    setFirstSourceVolume(MainMenuSound, 0.3f);
    startSequence("Complete", Complete());
}

engine::TimedSequence GamePlayVorn::Drop1() {
    Hide_Drop_Point.at(0).setActive(false);
    Goat_Sound->stop();
    co_await engine::wait(1);

    DriveControls.setActive(false);
    radio->pause();
    co_await engine::wait(2.5);

    victorypnnl.setActive(true);
    setFirstSourceVolume(Game_Play_Sound, 0);
    setFirstSourceVolume(MainMenuSound, 0.3f);
    startSequence("Complete", Complete());
}

engine::TimedSequence GamePlayVorn::CompleteL2() {
    Hide_Drop_Point.at(1).setActive(false);
    DriveControls.setActive(false);
    Game_Play_Sound->pause();
    radio->pause();
    co_await engine::wait(2);

    blkpnlanim.setActive(true);
    co_await engine::wait(2.7);

    blkpnlanim.setActive(false);
    Goats.at(1).setActive(false);
    Goats.at(2).setActive(true);
    endscene.at(0).setActive(true);
    DriveCamera.setActive(false);
    co_await engine::wait(33);

    startSequence("Complete", Complete());
    DriveCamera.setActive(true);
    endscene.at(0).setActive(false);
    victorypnnl.setActive(true);
    Goat_Sound->stop();
    setFirstSourceVolume(Game_Play_Sound, 0);
    setFirstSourceVolume(MainMenuSound, 0.3f);
}

engine::TimedSequence GamePlayVorn::CompleteL3() {
    Hide_Drop_Point.at(2).setActive(false);
    co_await engine::wait(3);

    radio->pause();
    DriveControls.setActive(false);
    co_await engine::wait(2);

    victoryEnding();
}

engine::TimedSequence GamePlayVorn::CompleteL4() {
    blkpnlanim.setActive(true);
    Hide_Drop_Point.at(3).setActive(false);
    DriveControls.setActive(false);
    radio->pause();
    co_await engine::wait(4.2);

    plyrVorn.ref().get<engine::RigidBody>()->setKinematic(true);
    blkpnlanim.setActive(false);
    objects.at(2).setActive(false);
    objects.at(3).get<engine::Animator>()->setEnabled(true);
    Game_Play_Sound->pause();
    DriveCamera.setActive(false);
    camerasanim.at(2).setActive(true);
    co_await engine::wait(6);

    Cage_in_Player.setActive(false);
    objects.at(4).setActive(true);
    co_await engine::wait(8);

    victorypnnl.setActive(true);
    Goat_Sound->stop();
    setFirstSourceVolume(Game_Play_Sound, 0);
    setFirstSourceVolume(MainMenuSound, 0.3f);
    DriveCamera.setActive(true);
    camerasanim.at(2).setActive(false);
    startSequence("Complete", Complete());
}

engine::TimedSequence GamePlayVorn::CompleteL5() {
    Hide_Drop_Point.at(4).setActive(false);
    DriveControls.setActive(false);
    radio->pause();
    co_await engine::wait(3);

    victoryEnding();
}

engine::TimedSequence GamePlayVorn::CompleteL6() {
    DriveControls.setActive(false);
    Hide_Drop_Point.at(5).setActive(false);
    radio->pause();
    co_await engine::wait(3);

    victoryEnding();
}

// Level 7 hides drop marker 7, not 6: the scene places the markers accordingly.
engine::TimedSequence GamePlayVorn::CompleteL7() {
    radio->pause();
    DriveControls.setActive(false);
    Hide_Drop_Point.at(7).setActive(false);
    co_await engine::wait(3);

    victoryEnding();
}

engine::TimedSequence GamePlayVorn::CompleteL8() {
    DriveControls.setActive(false);
    Hide_Drop_Point.at(8).setActive(false);
    radio->pause();
    co_await engine::wait(3);

    victoryEnding();
}

engine::TimedSequence GamePlayVorn::CompleteL9() {
    DriveControls.setActive(false);
    endscene.at(1).setActive(true);
    Hide_Drop_Point.at(9).setActive(false);
    radio->pause();
    co_await engine::wait(8);

    victorypnnl.setActive(true);
    endscene.at(1).setActive(false);
    Goat_Sound->stop();
    setFirstSourceVolume(Game_Play_Sound, 0);
    setFirstSourceVolume(MainMenuSound, 0.3f);
    startSequence("Complete", Complete());
}

// Level 10 hides drop marker 6.
engine::TimedSequence GamePlayVorn::CompleteL10() {
    radio->pause();
    DriveControls.setActive(false);
    endscene.at(1).setActive(true);
    Hide_Drop_Point.at(6).setActive(false);
    co_await engine::wait(8);

    endscene.at(1).setActive(false);
    victorypnnl.setActive(true);
    Goat_Sound->stop();
    setFirstSourceVolume(Game_Play_Sound, 0);
    setFirstSourceVolume(MainMenuSound, 0.3f);
    startSequence("Complete", Complete());
}

// The flag goes to the level being played now (the level index, not the drop tag that fired).
// Every start pays again.
engine::TimedSequence GamePlayVorn::Complete() {
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdMobBannerTopLeft();
        ads->hideAdmobTopBanner();
        ads->showAdMobRectangleBannerBottomLeft();
    }
    co_await engine::wait(4);

    Complete_Pannel.setActive(true);
    victorypnnl.setActive(false);
    const int level = LevelSelection::Level_No;
    if (level >= 0) {
        engine::prefs().setInt(pref_keys::levelFlag(level), 1);
    } else {
        engine::log().error("GamePlayVorn: level index " + std::to_string(level) +
                            " cannot be marked completed");
    }
    // Saturates rather than overflowing on a balance edited near the integer limit.
    const long long coins = engine::prefs().getInt(pref_keys::kCoins) + 1000LL;
    engine::prefs().setInt(pref_keys::kCoins,
                           static_cast<int>(std::min<long long>(coins, INT_MAX)));
}
