// `wildcargo --describe-classes`: the registered classes as JSON, for the content tools.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "gameplay/game_play_vorn.hpp"
#include "support/test_runtime.hpp"

namespace {

// The game binary's description, parsed; the content folder it is given does not exist, since
// nothing but the registry is needed.
nlohmann::json describeClasses() {
    auto result = testing_support::runCommand(
        "WILDCARGO_CONTENT=/nonexistent " + std::string(WILDCARGO_BINARY) + " --describe-classes");
    EXPECT_EQ(result.status, 0) << result.out;
    return nlohmann::json::parse(result.out);
}

const nlohmann::json& classNamed(const nlohmann::json& doc, const std::string& name) {
    for (const auto& c : doc["classes"]) {
        if (c["name"] == name) {
            return c;
        }
    }
    static const nlohmann::json none;
    ADD_FAILURE() << name << " is not listed";
    return none;
}

}  // namespace

TEST(DescribeClasses, ListsGamePlayVornsFieldsInDeclarationOrder) {
    nlohmann::json doc = describeClasses();
    const nlohmann::json& game = classNamed(doc, "GamePlayVorn");
    ASSERT_TRUE(game.is_object());
    EXPECT_EQ(game["behaviour"], true);

    const std::vector<std::string> order = {"plyrVorn",
                                            "LevelsVn",
                                            "PlayerStartPostion",
                                            "Hide_Drop_Point",
                                            "Goats",
                                            "Man",
                                            "Instruction_Pannel",
                                            "Timelines",
                                            "camerasanim",
                                            "gates",
                                            "endscene",
                                            "objects",
                                            "skipbtnz",
                                            "dialogbox",
                                            "traffic",
                                            "DriveCamera",
                                            "ManL8",
                                            "DriveControls",
                                            "FailPanel",
                                            "Bear",
                                            "BearA",
                                            "Complete_Pannel",
                                            "WoodinPlayer",
                                            "StartBtn",
                                            "Elephant_in_Cage",
                                            "Elephan_in_player",
                                            "Elephant_mover",
                                            "Zaibra_in_cage",
                                            "Zaibra_in_Player",
                                            "Zaiber_move",
                                            "musiconbtn",
                                            "loadingpnl",
                                            "pausepnl",
                                            "blkpnlanim",
                                            "playerbackdoor",
                                            "wifipnl",
                                            "Black_Pannel",
                                            "Beer_in_Cage",
                                            "Beer_in_Player",
                                            "Beer_Move",
                                            "Sheep_Still",
                                            "Sheep_in_player",
                                            "Sheep_Mover",
                                            "Camel_Still",
                                            "Camel_Move",
                                            "Camel_Player",
                                            "Crocdile_one",
                                            "Crocdile_two",
                                            "Cow_in_Player",
                                            "Cow_Walk",
                                            "Cowhide",
                                            "Cage_in_Player",
                                            "Deer_in_Player",
                                            "Deer_Still",
                                            "Deer_Move",
                                            "victorypnnl",
                                            "manalong_elephant",
                                            "Goat_Sound",
                                            "Seat_Belt",
                                            "Cow_Sound",
                                            "Crow_Sound",
                                            "Game_Play_Sound",
                                            "MainMenuSound",
                                            "Sheep_Sound",
                                            "radio",
                                            "totelcoins"};
    std::vector<std::string> listed;
    for (const auto& f : game["fields"]) {
        listed.push_back(f["name"]);
        EXPECT_EQ(f["required"], true) << f;
    }
    EXPECT_EQ(listed, order);
    EXPECT_EQ(game["fields"][0]["value"], "part PlayerVORN");
    EXPECT_EQ(game["fields"][11]["minSize"], 16);  // objects
    EXPECT_EQ(game["fields"][11]["value"], "list of object");
    EXPECT_EQ(game["fields"][65]["value"], "part TextLabel");

    EXPECT_EQ(game["operations"][0], (nlohmann::json{{"name", "DropLevel1"}, {"arg", "none"}}));
    std::vector<double> introLength(GamePlayVorn::kIntroLength.begin(),
                                    GamePlayVorn::kIntroLength.end());
    EXPECT_EQ(game["facts"]["introLength"].get<std::vector<double>>(), introLength);
}

TEST(DescribeClasses, PartKindsAndOperationsAreListed) {
    nlohmann::json doc = describeClasses();
    const nlohmann::json& route = classNamed(doc, "Route");
    ASSERT_TRUE(route.is_object());
    EXPECT_EQ(route["behaviour"], false);
    EXPECT_EQ(
        route["fields"][0],
        (nlohmann::json{
            {"name", "points"}, {"required", false}, {"minSize", 2}, {"value", "list of vec3"}}));
    const nlohmann::json& player = classNamed(doc, "PlayerVORN");
    EXPECT_EQ(player["operations"][0],
              (nlohmann::json{{"name", "instruction_OK"}, {"arg", "none"}}));
}
