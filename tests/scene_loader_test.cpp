// The scene loader: what a good file builds, and one clear message for each kind of bad file.

#include <gtest/gtest.h>

#include "app/game_classes.hpp"
#include "engine/parts/builtin_parts.hpp"
#include "runtime/scene_loader.hpp"
#include "support/scratch_content.hpp"
#include "support/sequence_probe.hpp"
#include "support/test_runtime.hpp"

namespace {

// A content folder with one scene file and optional prefabs.
struct ContentFolder : testing_support::ScratchContent {
    // Filled by the constructor and handed to the loader on each load, so a test can add kinds of
    // its own between the two, as the Needy test does.
    engine::ClassRegistry registry;

    // Kinds are registered before any scene text is read, because a part kind the registry doesn't
    // hold is itself reported as a problem.
    ContentFolder() {
        app::registerGameClasses(registry);
        testing_support::registerProbe(registry);
        // These two names are the materials a scene here may use: "grass" passes in the lamp
        // prefab, while "lava" in the error table is refused.
        write("materials.json", R"({"materials": {"grass": {}, "asphalt": {}}})");
    }

    // Stores the text as scene "Test", which is why errors in it are placed in scenes/Test.json.
    // Prefabs must be written before the call. Each call makes a fresh loader, and a SceneError
    // passes straight through to the test.
    std::unique_ptr<runtime::Scene> load(const std::string& sceneText) {
        addScene("Test", sceneText);
        runtime::SceneLoader loader(registry, dir());
        return loader.load("Test", {});
    }
};

}  // namespace

TEST(SceneLoader, BuildsObjectsPartsIncludesAndBindings) {
    ContentFolder content;
    // The prefab sets a name and a tag. The include below overrides the name, adds an active flag
    // and a position, and says nothing of the tag, so "Light" has to come from here.
    content.write("prefabs/lamp.json", R"({"name": "Lamp", "tag": "Light",
        "parts": [{"kind": "MeshRenderer", "shape": "sphere", "materials": ["grass"]}],
        "children": [{"name": "Bulb"}]})");
    // Probe stands before Street in the list, so its target names an object that comes later in
    // the file and lies inside an included prefab. The path uses the include's name, Lamp2, and
    // not the prefab's own name, Lamp.
    auto scene = content.load(R"({"objects": [
        {"name": "Probe", "parts": [{"kind": "SequenceProbe", "target": "Street/Lamp2/Bulb"}]},
        {"name": "Street", "position": [1, 2, 3], "children": [
            {"include": "prefabs/lamp.json", "name": "Lamp2", "active": false, "position": [10, 0, 0]}]}]})");
    engine::Object* lamp = scene->find("Street/Lamp2");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->tag(), "Light");
    EXPECT_FALSE(lamp->activeSelf());
    // position() includes the parent's offset: Street at (1, 2, 3) plus the include's (10, 0, 0)
    // gives (11, 2, 3).
    EXPECT_EQ(lamp->position(), (engine::Vec3{11, 2, 3}));
    ASSERT_NE(lamp->get<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(lamp->get<engine::MeshRenderer>()->shape, "sphere");
    auto* probe = scene->find("Probe")->get<testing_support::SequenceProbe>();
    EXPECT_EQ(probe->target.label(), "SequenceProbe.target");
    // Compares addresses, so the reference must be bound to the very object in the tree and not to
    // another one with the same name.
    EXPECT_EQ(&probe->target.object(), scene->find("Street/Lamp2/Bulb"));
    EXPECT_FALSE(probe->target.activeInHierarchy());  // its parent is inactive
}

TEST(SceneLoader, ClickListsCallOperationsWithArguments) {
    ContentFolder content;
    auto scene = content.load(R"({"objects": [
        {"name": "Probe", "parts": [{"kind": "SequenceProbe"}]},
        {"name": "Panel", "active": false},
        {"name": "Go", "parts": [{"kind": "Button", "onClick": [
            {"call": "SequenceProbe.Add", "arg": 5}, {"call": "SequenceProbe.Count"},
            {"activate": "Panel"}]}]}]})");
    engine::Engine engine;  // the click's effects need running services
    ASSERT_TRUE(scene->find("Go")->get<engine::Button>()->press());
    // The total needs both calls: 5 from Add with its argument, and 1 from Count, which takes
    // none.
    EXPECT_EQ(scene->find("Probe")->get<testing_support::SequenceProbe>()->count, 6);
    // Panel was loaded inactive and its entry is the last in the list, so this shows that the
    // click ran through to the end.
    EXPECT_TRUE(scene->find("Panel")->activeSelf());
    // The same button took a click a moment ago, so the refusal below can only come from the
    // interactable flag.
    scene->find("Go")->get<engine::Button>()->setInteractable(false);
    EXPECT_FALSE(scene->find("Go")->get<engine::Button>()->press());
}

// One row of the table below: a faulty scene text, and what the first reported problem must say
// about it.
struct MalformedCase {
    // Becomes the last part of the GoogleTest name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    // The whole text of the scene file, not just a fragment of it.
    const char* scene;
    // Leave out the content folder's own name, which the test puts in front. Only the start is
    // compared, so "scenes/Test.json#/" would also accept a longer pointer such as "#/objects/0";
    // give the full pointer where the exact place matters.
    const char* where;     // file#pointer at the start of the message
    const char* expected;  // a phrase of the expectation
};

class SceneLoaderErrors : public testing::TestWithParam<MalformedCase> {};

// Runs once for each row. The load has to throw a SceneError; an exception of another type isn't
// caught here, and GoogleTest then fails the test.
TEST_P(SceneLoaderErrors, NameTheFileThePlaceAndTheExpectation) {
    ContentFolder content;
    // A prefab that includes itself. It is written for every row, but only the IncludeCycle row
    // refers to it.
    content.write("prefabs/loop.json", R"({"include": "prefabs/loop.json"})");
    const MalformedCase& c = GetParam();
    try {
        content.load(c.scene);
        FAIL() << "loaded a malformed scene";
    } catch (const runtime::SceneError& e) {
        // Stops the test here if the list is empty, since front() on an empty vector is undefined.
        ASSERT_FALSE(e.problems().empty());
        // Only the first problem is checked, so a row whose text has several faults must have the
        // intended one reported first.
        const std::string& first = e.problems().front();
        // Messages begin with the last component of the content path. For a folder ending in
        // "abc", the message starts with "abc/scenes/Test.json#/".
        std::string folder = content.dir().filename().string() + "/";
        // Searching backwards from position 0 can match only at position 0, so this is a test for
        // a prefix; any other outcome gives npos.
        EXPECT_EQ(first.rfind(folder + c.where, 0), 0u) << first;
        EXPECT_NE(first.find(c.expected), std::string::npos) << first;
    }
}

// Pointers count list entries from 0. A fault inside an included file is placed in that file, as
// in MissingInclude, while a path that leaves the content folder is placed at the scene's own
// include key. An absent object name is reported at the place where it would stand, but an absent
// required field at the part itself. In NumberTooLarge, 2e925 is far beyond the largest double,
// about 1.8e308, so parsing already fails.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneLoaderErrors,
    testing::Values(
        MalformedCase{"NotJson", R"({"objects": [)", "scenes/Test.json#/", "not valid JSON"},
        MalformedCase{"NumberTooLarge",
                      R"({"objects": [{"name": "A", "position": [2e925, 0, 0]}]})",
                      "scenes/Test.json#/", "not valid JSON: number overflow"},
        MalformedCase{"NoObjects", R"({"things": []})", "scenes/Test.json#/", "a list \"objects\""},
        MalformedCase{"UnknownPartKind",
                      R"({"objects": [{"name": "A", "parts": [{"kind": "Nope"}]}]})",
                      "scenes/Test.json#/objects/0/parts/0/kind", "\"Nope\" is neither"},
        MalformedCase{
            "UnknownField",
            R"({"objects": [{"name": "A", "parts": [{"kind": "Light", "colour": [1,1,1]}]}]})",
            "scenes/Test.json#/objects/0/parts/0/colour", "a field of Light"},
        MalformedCase{
            "WrongType",
            R"({"objects": [{"name": "A", "parts": [{"kind": "Light", "intensity": "high"}]}]})",
            "scenes/Test.json#/objects/0/parts/0/intensity", "a number"},
        MalformedCase{
            "DanglingPath",
            R"({"objects": [{"name": "A", "parts": [{"kind": "SequenceProbe", "target": "B/C"}]}]})",
            "scenes/Test.json#/objects/0/parts/0/target", "\"B/C\" names none"},
        MalformedCase{"MissingName", R"({"objects": [{"tag": "x"}]})",
                      "scenes/Test.json#/objects/0/name", "a non-empty object name"},
        MalformedCase{"UnknownObjectKey", R"({"objects": [{"name": "A", "postion": [0,0,0]}]})",
                      "scenes/Test.json#/objects/0/postion", "\"postion\" is unknown"},
        MalformedCase{"BadVector", R"({"objects": [{"name": "A", "position": [0, 0]}]})",
                      "scenes/Test.json#/objects/0/position", "a list of 3 numbers"},
        MalformedCase{
            "UnknownMaterial",
            R"({"objects": [{"name": "A", "parts": [{"kind": "MeshRenderer", "materials": ["lava"]}]}]})",
            "scenes/Test.json#/objects/0/parts/0/materials/0", "unknown \"lava\""},
        MalformedCase{"MissingInclude", R"({"objects": [{"include": "prefabs/none.json"}]})",
                      "prefabs/none.json#/", "cannot read"},
        MalformedCase{"IncludeCycle", R"({"objects": [{"include": "prefabs/loop.json"}]})",
                      "prefabs/loop.json#/include", "include cycle"},
        MalformedCase{"IncludeOutsideContent", R"({"objects": [{"include": "../secret.json"}]})",
                      "scenes/Test.json#/objects/0/include", "inside content/"},
        MalformedCase{"AbsoluteInclude", R"({"objects": [{"include": "/etc/hostname"}]})",
                      "scenes/Test.json#/objects/0/include", "inside content/"},
        MalformedCase{
            "UnknownOperation",
            R"({"objects": [{"name": "B", "parts": [{"kind": "Button", "onClick": [{"call": "SequenceProbe.Fly"}]}]}]})",
            "scenes/Test.json#/objects/0/parts/0/onClick/0/call", "is none"},
        MalformedCase{
            "CallWithoutTarget",
            R"({"objects": [{"name": "B", "parts": [{"kind": "Button", "onClick": [{"call": "SequenceProbe.Count"}]}]}]})",
            "scenes/Test.json#/objects/0/parts/0/onClick/0/call", "there is none"},
        MalformedCase{"ArgumentOfWrongType",
                      R"({"objects": [{"name": "P", "parts": [{"kind": "SequenceProbe"}]},
                          {"name": "B", "parts": [{"kind": "Button", "onClick": [{"call": "SequenceProbe.Add", "arg": "x"}]}]}]})",
                      "scenes/Test.json#/objects/1/parts/0/onClick/0/arg", "argument type"},
        MalformedCase{
            "UnknownMotion",
            R"({"objects": [{"name": "P", "parts": [{"kind": "Animator", "motion": "fadein"}]}]})",
            "scenes/Test.json#/objects/0/parts/0/motion", "got the string \"fadein\""},
        MalformedCase{
            "UnknownHudRole",
            R"({"objects": [{"name": "S", "parts": [{"kind": "HudWidget", "role": "spedometer"}]}]})",
            "scenes/Test.json#/objects/0/parts/0/role",
            "one of speedometer, routeArrow, viewButton, pause, resume, accelerator, brake, "
            "handbrake, left, right, steeringWheel, tiltCalibrate, got the string \"spedometer\""},
        MalformedCase{
            "UnknownParticleStyle",
            R"({"objects": [{"name": "W", "parts": [{"kind": "ParticleField", "style": "sparks"}]}]})",
            "scenes/Test.json#/objects/0/parts/0/style",
            "one of flakes, streaks, got the string \"sparks\""},
        MalformedCase{"HudWidgetWithoutRole",
                      R"({"objects": [{"name": "S", "parts": [{"kind": "HudWidget"}]}]})",
                      "scenes/Test.json#/objects/0/parts/0", "the field \"role\" of HudWidget"},
        MalformedCase{"OrderOnAPart",
                      R"({"objects": [{"name": "A", "parts": [{"kind": "Light", "order": 2}]}]})",
                      "scenes/Test.json#/objects/0/parts/0/order", "on a behaviour"}),
    [](const testing::TestParamInfo<MalformedCase>& param) { return param.param.name; });

namespace {
// A behaviour that exists only to ask for a list of a minimum length.
struct Needy : engine::Behaviour {
    static constexpr const char* kKind = "Needy";
    std::vector<engine::SceneRef> slots;
    // The 3 is the least number of entries the list may have. The message words it as the highest
    // index used, 3 - 1 = 2.
    static void describe(engine::ClassBuilder<Needy>& c) { c.field("slots", &Needy::slots, 3); }
};
}  // namespace

TEST(SceneLoader, ListShorterThanTheLogicNeedsIsRejected) {
    ContentFolder content;
    // Must come before the load, or "Needy" would be reported as an unknown kind instead.
    content.registry.add<Needy>();
    try {
        // Both of A's entries point to A itself, which exists, so the length is the only thing
        // wrong with that list. B leaves the field out altogether, which is a separate case with
        // its own message.
        content.load(
            R"({"objects": [{"name": "A", "parts": [{"kind": "Needy", "slots": ["A", "A"]}]},
                                     {"name": "B", "parts": [{"kind": "Needy"}]}]})");
        FAIL();
    } catch (const runtime::SceneError& e) {
        // Two problems from one load show that checking goes on after the first fault. The
        // assertion also guards the two index accesses below.
        ASSERT_EQ(e.problems().size(), 2u);
        EXPECT_NE(e.problems()[0].find("#/objects/0/parts/0/slots: expected at least 3 entries "
                                       "(the game uses index 2), got 2"),
                  std::string::npos)
            << e.problems()[0];
        // B has no "slots" key to point at, so the pointer ends at the part and the message names
        // the field.
        EXPECT_NE(e.problems()[1].find(
                      "#/objects/1/parts/0: expected the field \"slots\" of Needy to be bound"),
                  std::string::npos)
            << e.problems()[1];
    }
}

// A prefab is read once per load however often it is included: each use is its own object, and
// a broken prefab is one problem, not one per use.
TEST(SceneLoader, APrefabIncludedManyTimesIsReadOnce) {
    ContentFolder content;
    content.write("prefabs/post.json", R"({"name": "Post", "children": [{"name": "Cap"}]})");
    // The first two uses give their own names; the third gives none and so keeps the prefab's
    // name, Post.
    auto scene = content.load(R"({"objects": [{"name": "Fence", "children": [
        {"include": "prefabs/post.json", "name": "Post1", "position": [1, 0, 0]},
        {"include": "prefabs/post.json", "name": "Post2", "position": [2, 0, 0]},
        {"include": "prefabs/post.json"}]}]})");
    ASSERT_NE(scene->find("Fence/Post1/Cap"), nullptr);
    // Different addresses mean that each include built its own Cap, although both come from the
    // same text.
    EXPECT_NE(scene->find("Fence/Post1/Cap"), scene->find("Fence/Post2/Cap"));
    EXPECT_EQ(scene->find("Fence/Post2")->position(), (engine::Vec3{2, 0, 0}));
    EXPECT_NE(scene->find("Fence/Post"), nullptr);

    // The text ends right after a key, so it can't be parsed. This load uses the same folder as
    // the first.
    content.write("prefabs/broken.json", R"({"name": )");
    try {
        content.load(R"({"objects": [{"include": "prefabs/broken.json"},
                                     {"include": "prefabs/broken.json"}]})");
        FAIL() << "loaded a broken prefab";
    } catch (const runtime::SceneError& e) {
        // Two includes of the broken file must still give a single entry.
        ASSERT_EQ(e.problems().size(), 1u);
        EXPECT_NE(e.problems()[0].find("prefabs/broken.json"), std::string::npos);
    }
}

namespace {

// Included files are read ahead of the builder; their problems still come in the order the
// builder reaches them, between the scene's own, and a prefab they include is read as before.
TEST(SceneLoader, ProblemsOfIncludedFilesComeInSceneOrder) {
    ContentFolder content;
    // The key stands twice on purpose. Its values are numbers as well, yet the list below expects
    // only the repeated key to be reported for this file.
    content.write("levels/twice.json", R"({"name": "Twice", "tag": 1, "tag": 2})");
    // This file is sound in itself and only leads on to inner.json, so the fault there lies two
    // includes deep.
    content.write("levels/outer.json", R"({"name": "Outer", "children": [
        {"include": "prefabs/inner.json"}]})");
    content.write("prefabs/inner.json", R"({"name": "Inner", "scale": "big"})");
    try {
        // The faults alternate between files: a missing include, a misspelt key in the scene
        // itself, a repeated key in an include, then the nested prefab. Grouping the problems by
        // file would give another order.
        content.load(R"({"objects": [{"include": "levels/none.json"},
            {"name": "A", "postion": [0, 0, 0]}, {"include": "levels/twice.json"},
            {"name": "B", "children": [{"include": "levels/outer.json"}]}]})");
        FAIL() << "loaded a scene with broken includes";
    } catch (const runtime::SceneError& e) {
        std::string folder = content.dir().filename().string() + "/";
        std::vector<std::string> expected = {
            folder + "levels/none.json#/: cannot read the file (it does not exist)",
            folder +
                "scenes/Test.json#/objects/1/postion: expected one of name, tag, active, "
                "position, rotation, scale, parts, children, include; \"postion\" is unknown",
            folder +
                "levels/twice.json#/tag: expected each key once in an object, \"tag\" "
                "appears twice",
            folder +
                "prefabs/inner.json#/scale: expected a list of 3 numbers, got the string "
                "\"big\""};
        // Compares the whole lists, so the number, the order and the full wording of the messages
        // all count. A change to one of these messages has to be made here too.
        EXPECT_EQ(e.problems(), expected);
    }
}

}  // namespace
