#include "truck/player_vorn.hpp"

#include "engine/parts/rigid_body.hpp"
#include "gameplay/game_play_vorn.hpp"

void PlayerVORN::describe(engine::ClassBuilder<PlayerVORN>& c) {
    c.field("GameVorn", &PlayerVORN::GameVorn)
        .field("plyer", &PlayerVORN::plyer)
        .op("instruction_OK", &PlayerVORN::instruction_OK);
}

void PlayerVORN::instruction_OK() {
    plyer.get<engine::RigidBody>()->setKinematic(false);
    GameVorn->DriveControls.setActive(true);
}
