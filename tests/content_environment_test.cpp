// The gameplay scene gives the looks, the paint and the ambient behaviours what they work on:
// sky materials that are skies, material lists that name real materials, the renderers they
// repaint, one street-light group per level whose lamps fade with distance, the truck's spot
// headlights, the weather particle fields, and each ambient behaviour on the object it moves.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/parts/box_collider.hpp"
#include "engine/parts/light.hpp"
#include "engine/parts/mesh_renderer.hpp"
#include "engine/parts/nav_agent.hpp"
#include "engine/parts/particle_field.hpp"
#include "environment/animation_controller.hpp"
#include "environment/change_truckbody_materials.hpp"
#include "environment/cog_follow.hpp"
#include "environment/dog_follow.hpp"
#include "environment/light_animation.hpp"
#include "environment/light_lod.hpp"
#include "environment/look_at_camera.hpp"
#include "environment/random_sounds_script.hpp"
#include "environment/scrollwater.hpp"
#include "environment/weather_selection.hpp"
#include "environment/wheelrotator.hpp"
#include "gameplay/game_play_vorn.hpp"
#include "render/scene/material_library.hpp"
#include "support/test_runtime.hpp"

namespace {

// Loads the "GamePlayed" scene and the material library once, then checks the scene's environment
// parts against that library and against each other. The suite set-up fills the static pointers,
// SetUp stops every test if the scene failed to load, and the test bodies reach the scene by path
// through find or by part type through only. All the tests share one runtime, so a test that
// changed the scene would change what the later ones see.
class EnvironmentContent : public testing::Test {
  protected:
    // Runs once, before the first test of the suite. An exception from start is kept as text, so
    // that each test can fail with its message through SetUp.
    static void SetUpTestSuite() {
        test = new testing_support::TestRuntime();
        try {
            test->start("GamePlayed");
        } catch (const std::exception& e) {
            loadError = e.what();
        }
        std::vector<std::string> problems;
        // Loaded even when the scene was not, from the source tree's content folder.
        library = new render::MaterialLibrary(render::MaterialLibrary::load(
            std::filesystem::path(WILDCARGO_SOURCE_DIR) / "content/materials.json",
            "content/materials.json", problems));
    }
    // Deletes both objects and clears the pointers; deleting a null pointer does nothing, so a
    // suite whose set-up stopped early can still be torn down.
    static void TearDownTestSuite() {
        delete test;
        delete library;
        test = nullptr;
        library = nullptr;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no body runs on a scene
    // that failed to load.
    void SetUp() override { ASSERT_TRUE(loadError.empty()) << loadError; }

    engine::Object* find(const std::string& path) { return test->rt().find(path); }

    // Finds the scene's single part of type T. A wrong count is a non-fatal failure: with two
    // parts the test is marked failed but goes on with the first, and with none the result is
    // null, so callers assert on it before use.
    template <class T>
    T* only() {
        std::vector<T*> all;
        for (T* part : test->rt().tree().all<T>()) {
            all.push_back(part);
        }
        EXPECT_EQ(all.size(), 1u) << T::kKind;
        return all.empty() ? nullptr : all.front();
    }

    // The field argument only labels failures. An empty list fails here and the loop then has
    // nothing to do; an unknown name is reported and the remaining names are still checked.
    void expectMaterials(const std::vector<engine::Material>& list, const char* field) {
        EXPECT_FALSE(list.empty()) << field;
        for (const engine::Material& m : list) {
            EXPECT_TRUE(library->contains(m.name)) << field << ": " << m.name;
        }
    }

    // Static because GoogleTest builds a new fixture object for each test, while the scene and
    // library must outlive them all.
    static testing_support::TestRuntime* test;
    static render::MaterialLibrary* library;
    // Empty means the scene loaded.
    static std::string loadError;
};

testing_support::TestRuntime* EnvironmentContent::test = nullptr;
render::MaterialLibrary* EnvironmentContent::library = nullptr;
std::string EnvironmentContent::loadError;

}  // namespace

TEST_F(EnvironmentContent, WeatherSelectionHoldsSkiesListsAndRenderers) {
    WeatherSelection* ws = only<WeatherSelection>();
    ASSERT_NE(ws, nullptr);
    // Fatal, because index 1 is read below.
    ASSERT_GE(ws->skyboxes.size(), 4u);
    for (const engine::Material& sky : ws->skyboxes) {
        // Must stop the test on an unknown name, since the next line reads a member of the found
        // material directly.
        ASSERT_TRUE(library->contains(sky.name)) << sky.name;
        EXPECT_TRUE(library->find(sky.name).isSky) << sky.name;
    }
    EXPECT_GT(library->find(ws->skyboxes[1].name).sky.stars, 0) << "night has stars";
    // The set drops repeated names: four skyboxes of which two share a material would give 3
    // against 4.
    std::set<std::string> skies;
    for (const engine::Material& sky : ws->skyboxes) {
        skies.insert(sky.name);
    }
    EXPECT_EQ(skies.size(), ws->skyboxes.size()) << "each look has its own sky";

    expectMaterials(ws->terrian_Default_materials, "terrian_Default_materials");
    expectMaterials(ws->terrian_Snow_materials, "terrian_Snow_materials");
    expectMaterials(ws->terrian_Night_materials, "terrian_Night_materials");
    expectMaterials(ws->road_Default_materials, "road_Default_materials");
    expectMaterials(ws->road_Snow_materials, "road_Snow_materials");
    expectMaterials(ws->road_Night_materials, "road_Night_materials");
    expectMaterials(ws->water_day, "water_day");
    expectMaterials(ws->water_night, "water_night");
    EXPECT_NE(ws->terrian_Default_materials, ws->terrian_Snow_materials);
    EXPECT_NE(ws->road_Default_materials, ws->road_Night_materials);
    EXPECT_NE(ws->water_day, ws->water_night);

    // Collects addresses, so two references bound to the same renderer count once and the total
    // falls below five. Each reference is asserted bound before its part is taken.
    std::set<const engine::MeshRenderer*> renderers;
    for (const auto* ref :
         {&ws->terrian_mesh, &ws->Road_mesh, &ws->Water_mesh, &ws->Road_mesh1, &ws->Road_mesh2}) {
        ASSERT_TRUE(ref->isBound()) << ref->label();
        renderers.insert(&ref->part());
    }
    EXPECT_EQ(renderers.size(), 5u) << "the five renderers are five objects";
    EXPECT_NE(ws->Water_mesh->object().get<Scrollwater>(), nullptr) << "the river flows";
}

// The effects and the objects each look switches are there, and what is only for one look
// starts off, so the scene opens in its default look before the switcher runs.
TEST_F(EnvironmentContent, EffectsOverlaysAndHeadlightsAreWhereTheLooksSwitchThem) {
    WeatherSelection* ws = only<WeatherSelection>();
    ASSERT_NE(ws, nullptr);
    auto* snow = ws->snow->get<engine::ParticleField>();
    auto* wind = ws->wind->get<engine::ParticleField>();
    ASSERT_NE(snow, nullptr);
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(snow->style, engine::ParticleStyle::Flakes);
    EXPECT_EQ(wind->style, engine::ParticleStyle::Streaks);
    EXPECT_GT(snow->fallSpeed, wind->fallSpeed);

    // Seven references must reach seven different objects; if two looks shared one, switching it
    // off for one look would hide it in the other.
    std::set<const engine::Object*> distinct;
    for (const engine::SceneRef* ref : {&ws->wind, &ws->snow, &ws->headlights, &ws->EnvobjectsinDay,
                                        &ws->EnvobjectsinSnow, &ws->roadinnight, &ws->roadinday}) {
        distinct.insert(&ref->object());
    }
    EXPECT_EQ(distinct.size(), 7u);
    EXPECT_FALSE(ws->snow->activeSelf());
    EXPECT_FALSE(ws->EnvobjectsinSnow->activeSelf());
    EXPECT_FALSE(ws->roadinnight->activeSelf());
    EXPECT_FALSE(ws->headlights->activeSelf());

    int spots = 0;
    // Looks at direct children only. The null test comes first, so a child without a light adds 0,
    // and a spot counts only with a range above 10; exactly 10 does not.
    for (const auto& child : ws->headlights->children()) {
        const engine::Light* light = child->get<engine::Light>();
        spots += light != nullptr && light->type == "spot" && light->range > 10 ? 1 : 0;
    }
    EXPECT_EQ(spots, 2) << "two spot headlights";
    EXPECT_EQ(ws->headlights->parent(), find("Truck"));
    const engine::Light* sun = ws->Directionallight->get<engine::Light>();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->type, "directional");
}

// Street lights: one group per level, inside that level, each lamp a point light fading with
// the truck's distance.
TEST_F(EnvironmentContent, EachLevelHasItsOwnStreetLightsFadingWithTheTruck) {
    WeatherSelection* ws = only<WeatherSelection>();
    GamePlayVorn* game = only<GamePlayVorn>();
    ASSERT_NE(ws, nullptr);
    ASSERT_NE(game, nullptr);
    // Group i is matched with level i below, so unequal sizes must end the test before LevelsVn is
    // indexed.
    ASSERT_EQ(ws->streetlights.size(), game->LevelsVn.size());
    for (size_t i = 0; i < ws->streetlights.size(); ++i) {
        SCOPED_TRACE(i);
        engine::Object& group = ws->streetlights[i].object();
        // Compares object identity, not names: the group has to be a direct child of the level
        // root the game itself refers to.
        EXPECT_EQ(group.parent(), &game->LevelsVn[i].object());
        EXPECT_FALSE(group.activeSelf()) << "lit only at night";
        ASSERT_GE(group.childCount(), 2u);
        for (const auto& lamp : group.children()) {
            const engine::Light* light = lamp->get<engine::Light>();
            ASSERT_NE(light, nullptr) << lamp->path();
            EXPECT_EQ(light->type, "point");
            const LightLOD* lod = lamp->get<LightLOD>();
            ASSERT_NE(lod, nullptr) << lamp->path();
            EXPECT_EQ(&lod->target.object(), find("Truck"));
            // Strictly greater: a distance of exactly 45 fails.
            EXPECT_GT(lod->maxDistance, 45) << "spans the gap to the next lamp";
        }
    }
}

TEST_F(EnvironmentContent, PaintReachesSixTruckRenderersWithFourSchemes) {
    ChangeTruckbodyMaterials* paint = only<ChangeTruckbodyMaterials>();
    ASSERT_NE(paint, nullptr);
    std::set<const engine::MeshRenderer*> renderers;
    for (const auto* ref :
         {&paint->truck_Body_Mesh, &paint->truck_Door_Mesh, &paint->truck_Door_Mesh1,
          &paint->grill_Mesh, &paint->grill_Mesh1, &paint->grill_Mesh2}) {
        ASSERT_TRUE(ref->isBound()) << ref->label();
        // Climbs from the renderer's object until it meets the truck or runs past the root to
        // null. A renderer at any depth under the truck passes, and so would one on the truck
        // itself.
        const engine::Object* on = &ref->part().object();
        while (on != nullptr && on != find("Truck")) {
            on = on->parent();
        }
        EXPECT_NE(on, nullptr) << ref->label() << " is a part of the truck";
        renderers.insert(&ref->part());
    }
    EXPECT_EQ(renderers.size(), 6u);
    // Rows are pieces of the truck, columns are the four schemes.
    const std::vector<engine::Material>* schemes[3][4] = {
        {&paint->truck_body, &paint->truck_body_1, &paint->truck_body_2, &paint->truck_body_3},
        {&paint->truck_door, &paint->truck_door_1, &paint->truck_door_2, &paint->truck_door_3},
        {&paint->truck_grill, &paint->truck_grill_1, &paint->truck_grill_2, &paint->truck_grill_3}};
    for (const auto& piece : schemes) {
        std::set<std::string> names;
        for (const auto* list : piece) {
            expectMaterials(*list, "paint");
            // Schemes are told apart by their first material alone, so two that differ only in
            // later entries count as the same. The empty string stands in for an empty list, on
            // which front() must not be called.
            names.insert(list->empty() ? "" : list->front().name);
        }
        EXPECT_EQ(names.size(), 4u) << "four different schemes";
    }
    // Compares the renderer's current materials with the whole first list, not just its first
    // entry.
    EXPECT_EQ(paint->truck_Body_Mesh->materials, paint->truck_body) << "scheme 1 at start";
}

// Each ambient behaviour is on an object a player meets, and the two dogs carry no collider
// that could stop the truck.
TEST_F(EnvironmentContent, AmbientBehavioursSitOnTheObjectsTheyMove) {
    struct Case {
        const char* path;
        // Lambdas that capture nothing convert to a plain function pointer, which lets one table
        // hold checks for different behaviour types.
        bool (*has)(const engine::Object&);
    };
    const Case cases[] = {
        {"Environment/Farm/BarnLamp",
         [](const engine::Object& o) { return o.get<LightAnimation>() != nullptr; }},
        {"World/River/Water",
         [](const engine::Object& o) { return o.get<Scrollwater>() != nullptr; }},
        {"Environment/Farm/Windmill/Hub",
         [](const engine::Object& o) { return o.get<wheelrotator>() != nullptr; }},
        {"Environment/River/WaterWheel/Wheel",
         [](const engine::Object& o) { return o.get<wheelrotator>() != nullptr; }},
        {"Levels/Level01/WelcomeSign/Board",
         [](const engine::Object& o) { return o.get<LookAtCamera>() != nullptr; }},
        {"Sounds/Game_Play_Sound",
         [](const engine::Object& o) { return o.get<RandomSoundsScript>() != nullptr; }},
        {"World/Farm/Gate/Opener",
         [](const engine::Object& o) { return o.get<AnimationController>() != nullptr; }},
        {"Levels/Level02/Dog",
         [](const engine::Object& o) { return o.get<DogFollow>() != nullptr; }},
        {"Levels/Level08/Collie",
         [](const engine::Object& o) { return o.get<CogFollow>() != nullptr; }},
    };
    for (const Case& c : cases) {
        engine::Object* obj = find(c.path);
        // Ends the test at the first missing object. The lookups after the loop use paths from
        // this table and depend on that.
        ASSERT_NE(obj, nullptr) << c.path;
        EXPECT_TRUE(c.has(*obj)) << c.path;
    }
    EXPECT_EQ(find("Levels/Level02/Dog")->get<DogFollow>()->player.object().path(),
              "Levels/Level02/FarmHand");
    for (const char* dog : {"Levels/Level02/Dog", "Levels/Level08/Collie"}) {
        engine::Object* obj = find(dog);
        EXPECT_NE(obj->get<engine::NavAgent>(), nullptr) << dog;
        EXPECT_EQ(obj->get<engine::BoxCollider>(), nullptr) << dog;
    }
    auto* music = find("Sounds/Game_Play_Sound")->get<RandomSoundsScript>();
    EXPECT_GE(music->musicList.size(), 2u);
}
