// The kept list of what the 3D view draws, held against a fresh walk of the tree after each kind
// of change: a parent moved, a subtree switched off, moved while off and back on, a renderer
// disabled, a destroyed object, one added mid-scene, a walking animal's legs, the lights, and
// the distant landscape kept in a list of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/parts/animator.hpp"
#include "engine/parts/builtin_parts.hpp"
#include "engine/parts/ui_rect.hpp"
#include "render/scene/motion_pose.hpp"
#include "render/scene/scene_collector.hpp"

namespace {

using engine::Object;
using render::DrawItem;
using render::SceneCollector;

// The position is relative to the parent. The reference returned is good only while the object
// lives, and the local shared pointer is gone after the call.
Object& child(Object& parent, const char* name, engine::Vec3 position) {
    auto obj = std::make_shared<Object>(name);
    obj->localPosition = position;
    return parent.addChild(obj);
}

engine::MeshRenderer& drawn(Object& obj) {
    return obj.add<engine::MeshRenderer>();
}

// What a walk of the whole tree finds: enabled renderers on active objects outside canvases.
void walk(const Object& obj, std::vector<DrawItem>& out) {
    // Returning before the children are visited drops the whole subtree of a switched-off object
    // or a canvas. Checking activeSelf is enough, because the parents were checked on the way
    // down.
    if (!obj.activeSelf() || obj.get<engine::Canvas>() != nullptr) {
        return;
    }
    for (const auto* renderer : obj.getAll<engine::MeshRenderer>()) {
        if (renderer->enabled()) {
            DrawItem& item = out.emplace_back();
            item.renderer = renderer;
            // The matrix comes from the collector's own worldOf, which also fills in the scale.
            // The comparison thus finds stale, missing or surplus entries, not a mistake in
            // worldOf itself.
            item.model = SceneCollector::worldOf(obj, item.scale);
        }
    }
    for (const auto& c : obj.children()) {
        walk(*c, out);
    }
}

// Ordering by renderer address lets two lists be compared without regard to the order they were
// gathered in. The list is taken by value, so the collector's own stays as it was.
std::vector<DrawItem> sorted(std::vector<DrawItem> items) {
    std::sort(items.begin(), items.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.renderer < b.renderer; });
    return items;
}

// Level/{Truck/{Cab, Bed}, Barn, Cow/{LegFL, Body}, Canvas/Icon}.
struct Scene {
    // Members are initialised from top to bottom, so each parent must be declared above its
    // children. The truck has no renderer of its own; moving it tests whether its cab and bed
    // follow.
    std::shared_ptr<Object> root = std::make_shared<Object>("Level");
    Object& truck = child(*root, "Truck", {0, 1, 0});
    Object& cab = child(truck, "Cab", {0, 1, 2});
    Object& bed = child(truck, "Bed", {0, 1, -2});
    Object& barn = child(*root, "Barn", {30, 0, 10});
    Object& cow = child(*root, "Cow", {-5, 0, 4});
    Object& leg = child(cow, "LegFL", {-0.25f, 0.35f, 0.62f});
    Object& canvas = child(*root, "Canvas", {});
    Object& icon = child(canvas, "Icon", {});
    engine::SceneTree tree;  // after the objects: it goes first and lets them go
    SceneCollector collector;

    Scene() {
        for (Object* obj : {&cab, &bed, &barn, &leg, &cow, &icon}) {
            drawn(*obj);
        }
        canvas.add<engine::Canvas>();
        cow.add<engine::Animator>().motion = "walk";
        tree.adopt(*root, engine::TreeDomain::Scene);
    }

    // The collector's items match a fresh walk, matrix for matrix.
    void expectCurrent(const char* after) {
        // Each call collects, so the collector carries its kept state from one check to the next,
        // and the order of the steps in a test matters.
        SCOPED_TRACE(after);
        std::vector<DrawItem> expected;
        walk(*root, expected);
        std::vector<DrawItem> kept = sorted(collector.collect(tree).items);
        expected = sorted(expected);
        // The sizes must agree before the loop, which indexes both lists by the count of one.
        ASSERT_EQ(kept.size(), expected.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].renderer, expected[i].renderer);
            for (size_t k = 0; k < 16; ++k) {
                EXPECT_NEAR(kept[i].model.m[k], expected[i].model.m[k], 1e-5f)
                    << kept[i].renderer->object().name();
            }
        }
    }
};

TEST(SceneCollector, KeepsTheDrawnListAsAFreshWalkWouldFindIt) {
    Scene s;
    s.expectCurrent("the first frame");
    // Six objects have renderers: the cab, bed, barn, cow, leg and icon. The icon is below the
    // canvas, which leaves five.
    EXPECT_EQ(s.collector.collect(s.tree).items.size(), 5u) << "the canvas's icon is UI";

    s.truck.setPositionAndRotation({5, 1, 3}, engine::Quat::euler(0, 90, 0));
    s.expectCurrent("the truck moved and turned");

    s.truck.setActiveSilently(false);
    s.expectCurrent("the truck switched off");
    // Nothing is collected between this move and the switching on, so one collect has to cope with
    // both. A matrix kept from before the truck went off would put the cab and bed in the old
    // place.
    s.truck.setPosition({40, 1, -8});
    s.truck.setActiveSilently(true);
    s.expectCurrent("the truck moved while off and came back");

    s.bed.get<engine::MeshRenderer>()->setEnabledSilently(false);
    s.expectCurrent("the bed's renderer disabled");
    s.bed.get<engine::MeshRenderer>()->setEnabledSilently(true);
    s.expectCurrent("and enabled again");

    // The collector and the tree let go of the cab while it is still attached. Detaching comes
    // last because the reference may dangle afterwards, and nothing below uses it.
    s.collector.forget(s.cab);
    s.tree.release({&s.cab});
    s.truck.detachChild(s.cab);
    s.expectCurrent("the cab destroyed");

    drawn(child(s.barn, "Silo", {4, 0, 0}));
    s.expectCurrent("a silo added mid-scene");
    // Gathering the silo may have changed where entries sit in the list, so this move shows
    // whether the cab-less truck's remaining part is still matched to its own entry.
    s.truck.setPosition({0, 1, 0});
    s.expectCurrent("the truck moved after the list was gathered again");
}

TEST(SceneCollector, PosesAWalkingLegEveryFrameWithoutAMove) {
    Scene s;
    // Finds the leg by object, not by index, and returns a copy of its matrix, so the first pose
    // survives the second collect.
    auto legMatrix = [&] {
        for (const DrawItem& item : s.collector.collect(s.tree).items) {
            if (&item.renderer->object() == &s.leg) {
                return item.model;
            }
        }
        ADD_FAILURE() << "the leg is not drawn";
        return render::Mat4{};
    };
    auto* animator = s.cow.get<engine::Animator>();
    animator->playTime = 0;
    render::Mat4 atRest = legMatrix();
    // Only the animator's clock changes; no object is moved. A collector that refreshed matrices
    // only after moves would return the resting one again.
    animator->playTime = 0.25 / render::MotionPose::kWalkStridesPerSecond;
    render::Mat4 midSwing = legMatrix();
    EXPECT_NE(atRest.m, midSwing.m) << "the swing shows with no pose set";
    s.expectCurrent("mid-swing");
}

std::vector<const Object*> objectsOf(const std::vector<DrawItem>& items) {
    std::vector<const Object*> out;
    for (const DrawItem& item : items) {
        out.push_back(&item.renderer->object());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Everything below the tagged root, however deep, is the horizon's; switching renderers off and
// on in either list leaves the other one whole.
TEST(SceneCollector, KeepsTheHorizonApartFromWhatTheCameraRangeDraws) {
    Scene s;
    Object& horizon = child(*s.root, "Horizon", {});
    // Only this root carries the tag. The hills sit two levels below it, so they reach the horizon
    // list through their ancestor.
    horizon.setTag(render::kHorizonTag);
    Object& hills = child(horizon, "Hills", {});
    Object& hill = child(hills, "Hill00", {400, 0, 300});
    Object& ridge = child(hills, "Hill01", {-500, 0, 600});
    drawn(hill);
    drawn(ridge);
    // This refers to the collector's own snapshot, so the later collect calls refresh it and their
    // results need not be kept.
    const render::SceneSnapshot& snap = s.collector.collect(s.tree);
    // objectsOf sorts by address, and which hill has the lower one is not fixed, hence the min and
    // max.
    EXPECT_EQ(objectsOf(snap.horizon),
              (std::vector<const Object*>{std::min(&hill, &ridge), std::max(&hill, &ridge)}));
    EXPECT_EQ(snap.items.size(), 5u) << "the hills are not in the camera's list";

    // One object goes off in each list before the same collect: the camera's list falls from 5 to
    // 4 and the horizon's from 2 to 1.
    s.barn.setActiveSilently(false);
    hill.setActiveSilently(false);
    s.collector.collect(s.tree);
    EXPECT_EQ(objectsOf(snap.horizon), std::vector<const Object*>{&ridge});
    EXPECT_EQ(snap.items.size(), 4u);
    // With the first hill gone the ridge is at index 0. Had it taken over that hill's matrix, x
    // would be 400 instead of -500.
    EXPECT_NEAR(snap.horizon[0].centre.x, -500.0f, 1e-3f) << "the ridge kept its own matrix";

    hill.setActiveSilently(true);
    // The root moves by 10 in the same frame as the hill returns, so both need new matrices: 400 +
    // 10 = 410 and -500 + 10 = -490.
    horizon.setPosition({10, 0, 0});
    s.collector.collect(s.tree);
    ASSERT_EQ(snap.horizon.size(), 2u);
    for (const DrawItem& item : snap.horizon) {
        float x = &item.renderer->object() == &hill ? 410.0f : -490.0f;
        EXPECT_NEAR(item.centre.x, x, 1e-3f) << item.renderer->object().name();
    }
}

TEST(SceneCollector, TheSunIsTheFirstEnabledDirectionalLight) {
    Scene s;
    // The barn comes before the cow in the tree, so its disabled light would be picked if the
    // enabled flag were ignored.
    auto& off = s.barn.add<engine::Light>();
    off.type = "directional";
    off.setEnabledSilently(false);
    auto& sun = s.cow.add<engine::Light>();
    sun.type = "directional";
    auto& lamp = s.bed.add<engine::Light>();
    lamp.type = "point";
    s.icon.add<engine::Light>().type = "point";

    const render::SceneSnapshot& snap = s.collector.collect(s.tree);
    EXPECT_EQ(snap.sun.light, &sun);
    ASSERT_EQ(snap.lights.size(), 1u) << "the icon's light is in the UI";
    EXPECT_EQ(snap.lights[0].light, &lamp);
    // The bed is at z = -2 in the truck, whose own z is 0, as is the root's, so the world z is -2
    // as well.
    EXPECT_NEAR(snap.lights[0].position.z, -2.0f, 1e-5f) << "the bed's place in the world";
}

}  // namespace
