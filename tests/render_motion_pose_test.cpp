// The walk motion in the 3D view: legs swing about the hip with their hooves, diagonal pairs
// together; the gate's leaves swing open about their hinges and shut again; other motions and
// other parts stay where the scene puts them.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/object.hpp"
#include "engine/parts/animator.hpp"
#include "render/scene/motion_pose.hpp"

namespace {

using render::MotionPose;

// A root with an Animator and the parts hung directly below it, so a part's parent space is the
// root's own. The animator is added through root, so root has to stay declared first.
struct Animal {
    std::shared_ptr<engine::Object> root = std::make_shared<engine::Object>("Cow");
    engine::Animator* animator = &root->add<engine::Animator>();

    // The position is the part's centre in the root's space and height is its y scale: a leg
    // centred at 0.35 with height 0.7 reaches from the ground up to 0.7, the hip height the walk
    // test uses.
    engine::Object& part(const char* name, engine::Vec3 position, float height) {
        auto obj = std::make_shared<engine::Object>(name);
        obj->localPosition = position;
        obj->localScale = {0.2f, height, 0.2f};
        return root->addChild(obj);
    }
};

// Where a point of `child`'s parent space goes under the motion's offset.
engine::Vec3 moved(const engine::Animator& animator, const engine::Object& child,
                   engine::Vec3 point) {
    // No offset means the part is at rest, and the point comes back unchanged. A test that must
    // tell rest from a zero movement therefore asks childOffset itself.
    std::optional<render::Mat4> offset = MotionPose::childOffset(animator, child);
    return offset ? offset->transformPoint(point) : point;
}

TEST(WalkMotion, SwingsEachLegAndItsHoofAboutTheHipDiagonalPairsTogether) {
    Animal cow;
    engine::Object& frontLeft = cow.part("LegFL", {-0.25f, 0.35f, 0.62f}, 0.7f);
    engine::Object& hoofFrontLeft = cow.part("HoofFL", {-0.25f, 0.03f, 0.62f}, 0.06f);
    engine::Object& frontRight = cow.part("LegFR", {0.25f, 0.35f, 0.62f}, 0.7f);
    engine::Object& backRight = cow.part("LegBR", {0.25f, 0.35f, -0.62f}, 0.7f);
    engine::Object& body = cow.part("Body", {0, 1.05f, 0}, 0.8f);
    cow.animator->motion = "walk";
    cow.animator->playTime = 0.25 / MotionPose::kWalkStridesPerSecond;  // the swing's peak

    const engine::Vec3 hip{-0.25f, 0.7f, 0.62f};
    engine::Vec3 still = moved(*cow.animator, frontLeft, hip);
    EXPECT_NEAR(still.y, hip.y, 1e-4f);
    EXPECT_NEAR(still.z, hip.z, 1e-4f) << "the hip stays put";

    // The foot points lie on the ground, 0.7 below the hip, and taking off the rest z leaves the
    // swing alone. A swing of 0.2 at that length is a turn of about 17 degrees.
    float footFL = moved(*cow.animator, frontLeft, {-0.25f, 0, 0.62f}).z - 0.62f;
    // The hoof is given the leg's foot point, not its own centre, so equal results show that it
    // turns about the hip as the leg does.
    float hoofFL = moved(*cow.animator, hoofFrontLeft, {-0.25f, 0, 0.62f}).z - 0.62f;
    float footFR = moved(*cow.animator, frontRight, {0.25f, 0, 0.62f}).z - 0.62f;
    float footBR = moved(*cow.animator, backRight, {0.25f, 0, -0.62f}).z + 0.62f;
    EXPECT_GT(std::abs(footFL), 0.2f) << "the foot swings well clear of rest";
    EXPECT_FLOAT_EQ(hoofFL, footFL) << "the hoof goes with its leg";
    EXPECT_NEAR(footBR, footFL, 1e-4f) << "front left and back right together";
    EXPECT_NEAR(footFR, -footFL, 1e-4f) << "front right opposite";

    EXPECT_FALSE(MotionPose::childOffset(*cow.animator, body)) << "the body is not a leg";
    // playTime is still at the swing's peak, so only the motion's name can bring the leg to rest.
    cow.animator->motion = "graze";
    EXPECT_FALSE(MotionPose::childOffset(*cow.animator, frontLeft)) << "other motions rest";
}

// Plays the gate's animator for `seconds` in frames of 1/60 s from frame `frame` on.
void play(engine::Animator& animator, double seconds, uint64_t& frame) {
    // The frame number is the caller's and goes up before each advance, so it keeps rising across
    // calls instead of starting again.
    for (double t = 0; t < seconds; t += 1.0 / 60) {
        animator.advance(1.0 / 60, ++frame);
    }
}

TEST(GateMotion, TheLeavesSwingOpenAwayFromTheYardWithinTheSwingTimeAndShutAgain) {
    Animal gate;  // the same rig: an animator over its parts
    gate.animator->motion = "gate";
    engine::Object& left = gate.part("LeafL", {-7, 0, 0}, 1);
    engine::Object& right = gate.part("LeafR", {7, 0, 0}, 1);
    // Each tip is 6.95 from its hinge at x = -7 or 7. A quarter turn takes the left tip to about x
    // = -7, z = 6.95, which the bounds of 6.5 and -6 below leave some room around.
    const engine::Vec3 leftTip{-0.05f, 1, 0}, rightTip{0.05f, 1, 0};  // the leaves meet here
    uint64_t frame = 0;

    play(*gate.animator, 1, frame);
    EXPECT_FALSE(MotionPose::childOffset(*gate.animator, left)) << "shut until asked";

    gate.animator->setBool("gateopen", true);
    play(*gate.animator, engine::Animator::kGateSwingSeconds + 0.05, frame);
    engine::Vec3 l = moved(*gate.animator, left, leftTip);
    engine::Vec3 r = moved(*gate.animator, right, rightTip);
    EXPECT_GT(l.z, 6.5f) << "the left leaf stands along the road, out of the yard";
    EXPECT_GT(r.z, 6.5f) << "and so does the right one";
    EXPECT_LT(l.x, -6.0f);
    EXPECT_GT(r.x, 6.0f) << "the way between the posts is clear";
    EXPECT_NEAR(moved(*gate.animator, left, {-7, 1, 0}).x, -7, 1e-4f) << "the hinge stays";

    gate.animator->setBool("gateopen", false);
    // The leaf must be on its way here: a tip near z = 0 would mean it snapped shut, one near 6.95
    // that it had not started.
    play(*gate.animator, engine::Animator::kGateSwingSeconds / 2, frame);
    float halfway = moved(*gate.animator, left, leftTip).z;
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, 6.5f) << "closing takes the swing time too";
    play(*gate.animator, engine::Animator::kGateSwingSeconds / 2 + 0.05, frame);
    EXPECT_FALSE(MotionPose::childOffset(*gate.animator, left)) << "shut again";
}

}  // namespace
