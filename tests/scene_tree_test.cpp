// The indexed scene tree: cached activation, parts by kind in tree order, tags, paths, the
// destroy queue, survivors, and the watchers that back ends use instead of polling.

#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "engine/parts/builtin_parts.hpp"

namespace {

using engine::Object;
using engine::SceneTree;
using engine::TreeDomain;

std::shared_ptr<Object> make(const std::string& name, Object* parent = nullptr) {
    auto obj = std::make_shared<Object>(name);
    if (parent != nullptr) {
        parent->addChild(obj);
    }
    return obj;
}

std::vector<std::string> activeLights(SceneTree& tree) {
    std::vector<std::string> names;
    for (engine::Light* light : tree.active<engine::Light>()) {
        names.push_back(light->object().name());
    }
    return names;
}

class Counter : public engine::PartWatcher {
  public:
    void partMoved(engine::Part&) override { ++moved; }
    void partActivityChanged(engine::Part&) override { ++activity; }
    int moved = 0;
    int activity = 0;
};

// Level/{A, B/C}: lights on A and C, the level root switched off and on as a level is.
struct Level {
    std::shared_ptr<Object> root = make("Level");
    Object* a = &root->addChild(make("A"));
    Object* b = &root->addChild(make("B"));
    Object* c = &b->addChild(make("C"));
    Level() {
        a->add<engine::Light>();
        c->add<engine::Light>();
    }
};

TEST(SceneTree, ActiveListsFollowActivationInTreeOrder) {
    Level level;
    SceneTree tree;  // goes first: objects are released or outlive the tree
    tree.adopt(*level.root, TreeDomain::Scene);
    EXPECT_EQ(activeLights(tree), (std::vector<std::string>{"A", "C"}));

    level.root->setActiveSilently(false);
    EXPECT_FALSE(level.c->activeInHierarchy());
    EXPECT_TRUE(activeLights(tree).empty());
    EXPECT_EQ(tree.all<engine::Light>().size(), 2u);

    // C switched off while its level is off stays off when the level returns.
    level.c->setActiveSilently(false);
    level.root->setActiveSilently(true);
    EXPECT_EQ(activeLights(tree), std::vector<std::string>{"A"});
    // A flicker within one frame leaves one entry, in tree order.
    level.c->setActiveSilently(true);
    level.a->setActiveSilently(false);
    level.a->setActiveSilently(true);
    EXPECT_EQ(activeLights(tree), (std::vector<std::string>{"A", "C"}));
}

TEST(SceneTree, TagsAndPathsFindTheFirstInTreeOrder) {
    Level level;
    auto survivor = make("Ads");
    SceneTree tree;  // goes first: objects are released or outlive the tree
    survivor->setTag("Player");
    level.a->setTag("Player");
    level.c->setTag("Player");
    tree.adopt(*level.root, TreeDomain::Scene);
    tree.adopt(*survivor, TreeDomain::Survivor);

    EXPECT_EQ(tree.findByTag("Player"), level.a);
    level.a->setActiveSilently(false);
    EXPECT_EQ(tree.findByTag("Player"), level.c);
    EXPECT_EQ(tree.findByTag("Player", /*activeOnly=*/false), level.a);
    level.c->setTag("Untagged");
    EXPECT_EQ(tree.findByTag("Player"), survivor.get());

    EXPECT_EQ(tree.find("Level/B/C"), level.c);
    EXPECT_EQ(tree.find("Ads"), survivor.get());
    EXPECT_EQ(tree.find("Level/B/Nowhere"), nullptr);
    // A child added later is indexed with its parent.
    Object& late = level.b->addChild(make("Late"));
    EXPECT_EQ(tree.find("Level/B/Late"), &late);
}

TEST(SceneTree, DestroyQueueGivesTopmostObjectsSurvivorsFirstAndReleaseForgetsThem) {
    Level level;
    auto survivor = make("Ads");
    SceneTree tree;
    tree.adopt(*level.root, TreeDomain::Scene);
    tree.adopt(*survivor, TreeDomain::Survivor);

    level.c->destroy();
    level.b->destroy();
    survivor->destroy();
    level.b->destroy();  // twice is once
    std::vector<Object*> doomed = tree.takeDestroyQueue();
    EXPECT_EQ(doomed, (std::vector<Object*>{survivor.get(), level.b}));
    EXPECT_FALSE(tree.destroyPending());

    tree.release({level.b});
    EXPECT_EQ(tree.find("Level/B/C"), nullptr);
    EXPECT_EQ(activeLights(tree), std::vector<std::string>{"A"});
    EXPECT_EQ(tree.all<engine::Light>().size(), 1u);
    EXPECT_EQ(level.c->tree(), nullptr);
}

TEST(SceneTree, KeptRootsJoinTheSurvivorsAfterTheScene) {
    Level level;
    SceneTree tree;  // goes first: objects are released or outlive the tree
    auto other = make("Other");
    other->add<engine::Light>();
    tree.adopt(*level.root, TreeDomain::Scene);
    tree.adopt(*other, TreeDomain::Scene);
    tree.keep(*level.root);
    EXPECT_EQ(level.c->domain(), TreeDomain::Survivor);
    EXPECT_EQ(activeLights(tree), (std::vector<std::string>{"Other", "A", "C"}));
    EXPECT_EQ(tree.find("Level/B/C"), level.c);
    // Releasing the scene leaves the survivors indexed.
    tree.release({other.get()});
    EXPECT_EQ(activeLights(tree), (std::vector<std::string>{"A", "C"}));
}

TEST(SceneTree, WatchersHearOfMovesAndActivityAboveThem) {
    Level level;
    Counter counter;
    auto* light = level.c->get<engine::Light>();
    light->setWatcher(&counter);

    level.root->setPoseSilently({1, 0, 0}, {});
    level.a->setPoseSilently({2, 0, 0}, {});  // a sibling's move is not C's
    EXPECT_EQ(counter.moved, 1);

    level.root->setActiveSilently(false);
    level.root->setActiveSilently(false);  // no change, no notice
    level.b->setActiveSilently(false);     // already off through its parent
    EXPECT_EQ(counter.activity, 1);
    level.b->setActiveSilently(true);
    level.root->setActiveSilently(true);
    light->setEnabled(false);
    EXPECT_EQ(counter.activity, 3);

    light->setWatcher(nullptr);
    level.root->setPoseSilently({3, 0, 0}, {});
    EXPECT_EQ(counter.moved, 1);
}

}  // namespace
