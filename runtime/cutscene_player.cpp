/*
 * Converts the frame's length to seconds and passes it to the timelines first, then, with the
 * frame number, to those active animators that are also enabled.
 */
#include "runtime/cutscene_player.hpp"

#include "runtime/world.hpp"

namespace runtime {

void CutscenePlayer::lateUpdate(World& world, engine::Micros delta) {
    double seconds = engine::toSeconds(delta);
    uint64_t frame = world.engine().clock.frame();
    for (engine::Timeline* timeline : world.tree().all<engine::Timeline>()) {
        timeline->advance(seconds);
    }
    for (engine::Animator* animator : world.tree().active<engine::Animator>()) {
        if (animator->enabled()) {
            animator->advance(seconds, frame);
        }
    }
}

}  // namespace runtime
