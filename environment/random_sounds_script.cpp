#include "environment/random_sounds_script.hpp"

#include "engine/access/log.hpp"
#include "engine/access/random.hpp"
#include "environment/own_part.hpp"

void RandomSoundsScript::describe(engine::ClassBuilder<RandomSoundsScript>& c) {
    WC_OP(c, PlayRandomMusic);
}

void RandomSoundsScript::start() {
    environment::bindOwnPart(*this, audioSource, "RandomSoundsScript.audioSource");
}

void RandomSoundsScript::PlayRandomMusic() {
    if (musicList.empty()) {
        return;
    }
    engine::log().info("play");
    const int pick = engine::random().range(0, static_cast<int>(musicList.size()));
    audioSource->setClip(musicList[static_cast<size_t>(pick)]);
    // A paused source would resume where it was: the new clip plays from its start.
    if (audioSource->isPaused()) {
        audioSource->stop();
    }
    audioSource->play();
}
