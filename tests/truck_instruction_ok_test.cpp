// PlayerVORN.instruction_OK: the start button hands the truck to the player.

#include <gtest/gtest.h>

#include "engine/parts/rigid_body.hpp"
#include "gameplay_fixture.hpp"
#include "truck/player_vorn.hpp"

using gameplay_test::GameplayRun;

TEST(InstructionOk, ReleasesTheTruckAndShowsTheDrivingControls) {
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic);
        GameplayRun run(4, false, "at 18 click Canvas/StartBtn\n");
        auto* truck = dynamic_cast<PlayerVORN*>(run.test.rt().findBehaviour("PlayerVORN"));
        ASSERT_NE(truck, nullptr);
        truck->object().get<engine::RigidBody>()->isKinematic = kinematic;
        run.runUntil(19);

        // The body is made non-kinematic either way; a released truck simply stays released.
        auto body = run.lines("body");
        ASSERT_EQ(body.size(), 1u);
        EXPECT_EQ(body[0]["op"], "kinematic");
        EXPECT_EQ(body[0]["value"], false);
        EXPECT_FALSE(truck->object().get<engine::RigidBody>()->isKinematic);
        EXPECT_EQ(run.activeTimes("GamePlayVorn.DriveControls", true), std::vector<double>{18});
    }
}
