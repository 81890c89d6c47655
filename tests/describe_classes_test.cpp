// `wildcargo --describe-classes`: the registered classes as JSON, for the content tools.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "app/game_classes.hpp"
#include "gameplay/game_play_vorn.hpp"
#include "support/test_runtime.hpp"

namespace {

// The game binary's description, parsed; the content folder it is given does not exist, since
// nothing but the registry is needed.
nlohmann::json describeClasses() {
    auto result = testing_support::runCommand(
        "WILDCARGO_CONTENT=/nonexistent " + std::string(WILDCARGO_BINARY) + " --describe-classes");
    // A non-fatal check, since GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value. If the output is not JSON, parse throws and the calling test fails.
    EXPECT_EQ(result.status, 0) << result.out;
    return nlohmann::json::parse(result.out);
}

// Returns a reference into doc, so the caller must keep the document alive while it uses the
// result. An unknown name records a failure and gives a null value, which is why callers assert
// is_object() before reading keys.
const nlohmann::json& classNamed(const nlohmann::json& doc, const std::string& name) {
    for (const auto& c : doc["classes"]) {
        if (c["name"] == name) {
            return c;
        }
    }
    // Static, because a reference to a local value would dangle after the return.
    static const nlohmann::json none;
    ADD_FAILURE() << name << " is not listed";
    return none;
}

// The position of the entry called `name` in a class's "fields" or "operations" list, or -1.
int indexNamed(const nlohmann::json& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]["name"] == name) {
            return static_cast<int>(i);
        }
    }
    ADD_FAILURE() << name << " is not listed";
    return -1;
}

const nlohmann::json& entryNamed(const nlohmann::json& list, const std::string& name) {
    static const nlohmann::json none;
    int index = indexNamed(list, name);
    return index < 0 ? none : list[static_cast<size_t>(index)];
}

}  // namespace

// Every registered class is described as the registry holds it: each field in binding order with
// its kind of value, each choice field with its choices.
TEST(DescribeClasses, EveryClassIsDescribedAsRegistered) {
    nlohmann::json doc = describeClasses();
    engine::ClassRegistry registry;
    app::registerGameClasses(registry);
    // The count catches a class that is described but not registered; the loop below catches one
    // that is registered but not described.
    ASSERT_EQ(doc["classes"].size(), registry.names().size());
    for (const std::string& name : registry.names()) {
        SCOPED_TRACE(name);
        const engine::ClassInfo& info = *registry.find(name);
        const nlohmann::json& described = classNamed(doc, name);
        ASSERT_TRUE(described.is_object());
        EXPECT_EQ(described["behaviour"], info.isBehaviour);
        // Fatal, because both lists are then read by the same index. That pairing is also what
        // checks the field order.
        ASSERT_EQ(described["fields"].size(), info.fields.size());
        std::set<std::string> seen;
        for (size_t i = 0; i < info.fields.size(); ++i) {
            const engine::FieldInfo& field = info.fields[i];
            const nlohmann::json& f = described["fields"][i];
            EXPECT_EQ(f["name"], field.name);
            // insert() gives false in second when the name was already in the set, so a field
            // bound twice in one class is caught here.
            EXPECT_TRUE(seen.insert(field.name).second) << field.name << " is listed twice";
            EXPECT_EQ(f["required"], field.required) << field.name;
            EXPECT_EQ(f["minSize"], field.minSize) << field.name;
            // Only that a type is given is checked for every field; exact spellings are compared
            // for chosen fields in the tests below.
            EXPECT_FALSE(f["value"].get<std::string>().empty()) << field.name << " has no type";
            // A choice field must repeat the registry's choices in the same order, and for other
            // fields the key must be absent, not merely an empty list.
            if (f["value"] == "choice") {
                EXPECT_FALSE(f["choices"].empty()) << field.name;
                EXPECT_EQ(f["choices"].get<std::vector<std::string>>(), field.choices);
            } else {
                EXPECT_FALSE(f.contains("choices")) << field.name;
            }
        }
        ASSERT_EQ(described["operations"].size(), info.operations.size());
        for (size_t i = 0; i < info.operations.size(); ++i) {
            EXPECT_EQ(described["operations"][i]["name"], info.operations[i].name);
        }
    }
}

TEST(DescribeClasses, GamePlayVornsFieldsAreRequiredInDeclarationOrder) {
    nlohmann::json doc = describeClasses();
    const nlohmann::json& game = classNamed(doc, "GamePlayVorn");
    ASSERT_TRUE(game.is_object());
    EXPECT_EQ(game["behaviour"], true);
    for (const auto& f : game["fields"]) {
        EXPECT_EQ(f["required"], true) << f;
    }
    // The first, an early list and the last field the class declares: their kinds, and their
    // order among the fields.
    const nlohmann::json& fields = game["fields"];
    EXPECT_EQ(entryNamed(fields, "plyrVorn")["value"], "part PlayerVORN");
    EXPECT_EQ(entryNamed(fields, "objects")["minSize"], 16);
    EXPECT_EQ(entryNamed(fields, "objects")["value"], "list of object");
    EXPECT_EQ(entryNamed(fields, "totelcoins")["value"], "part TextLabel");
    EXPECT_LT(indexNamed(fields, "plyrVorn"), indexNamed(fields, "objects"));
    EXPECT_LT(indexNamed(fields, "objects"), indexNamed(fields, "totelcoins"));

    EXPECT_EQ(entryNamed(game["operations"], "DropLevel1"),
              (nlohmann::json{{"name", "DropLevel1"}, {"arg", "none"}}));
}

// The names content must match beside the class fields: the ones a scene file gets wrong show
// up here first (a tag the truck ignores, a role the HUD does not draw).
TEST(DescribeClasses, ExportsTheNamesContentMustMatch) {
    nlohmann::json doc = describeClasses();
    const nlohmann::json& names = doc["names"];
    const nlohmann::json& tags = names["triggerTags"];
    EXPECT_EQ(tags["drop"].size(), 10u);
    EXPECT_EQ(tags["drop"][0], "DropL01");
    EXPECT_EQ(tags["drop"][3], "DropL4");
    EXPECT_EQ(tags["fail"], "Fail");
    EXPECT_EQ(tags["goatSounds"], "Goat Form Door");
    EXPECT_EQ(tags["instruction"][3], "Instruction_Trigger03");

    const nlohmann::json& hud = classNamed(doc, "HudWidget");
    EXPECT_EQ(entryNamed(hud["fields"], "role")["value"], "choice");
    EXPECT_EQ(entryNamed(hud["fields"], "role")["choices"], names["hudRoles"]);
    EXPECT_EQ(names["walkParts"][0], "LegFL");
    EXPECT_EQ(names["walkParts"][7], "HoofBR");
    auto has = [&](const char* key, const char* name) {
        const auto& list = names[key];
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    EXPECT_TRUE(has("icons", "icon_star"));
    EXPECT_TRUE(has("pictures", "level10"));
    EXPECT_TRUE(has("pictures", "panel_dialog"));
    EXPECT_EQ(names["autoplayButtons"]["LevelSelection"][9], "Level10");
    EXPECT_EQ(names["autoplayButtons"]["GamePlayVorn.Complete_Pannel"][0], "Next");
    EXPECT_TRUE(has("textureKinds", "sky"));
    EXPECT_TRUE(has("builtInSkies", "sky_night"));
    EXPECT_EQ(names["memoryTiersMB"]["large"], 3072);
    EXPECT_EQ(names["memoryTiersMB"]["small"], 2048);
}

TEST(DescribeClasses, PartKindsAndOperationsAreListed) {
    nlohmann::json doc = describeClasses();
    const nlohmann::json& route = classNamed(doc, "Route");
    ASSERT_TRUE(route.is_object());
    EXPECT_EQ(route["behaviour"], false);
    EXPECT_EQ(
        entryNamed(route["fields"], "points"),
        (nlohmann::json{
            {"name", "points"}, {"required", false}, {"minSize", 2}, {"value", "list of vec3"}}));
    const nlohmann::json& player = classNamed(doc, "PlayerVORN");
    EXPECT_EQ(entryNamed(player["operations"], "instruction_OK"),
              (nlohmann::json{{"name", "instruction_OK"}, {"arg", "none"}}));
}
