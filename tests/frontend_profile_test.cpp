// The player profile panel: first save, avatar choice, later edits, on the game's menu scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/parts/image.hpp"
#include "frontend_fixture.hpp"

using frontend_test::FrontendRun;

namespace {

// Plays timed scripts against the main menu scene and checks the profile panel through the
// recorded trace, the preference store and the live objects. A test builds its own run, seeds a
// stored player first if it needs a returning one, starts the scene with "at <seconds> <action>"
// lines and then advances simulated time with runUntil. Live checks such as active and picture see
// the moment of the last runUntil, so short-lived states are checked between two calls. The
// activeTimes, labels and prefWrites lists are read from the trace and can look back over the
// whole run.
const char* kField = "Canvas/ProfilePanel/NameField";
const char* kSave = "Canvas/ProfilePanel/Savebutton";
const char* kMenuName = "Canvas/menupnl/PlayerCard/Name";

// Writes made once the scene runs (not the store prepared before it).
std::vector<std::string> prefWrites(const FrontendRun& run, const std::string& key) {
    std::vector<std::string> values;
    for (const auto& line : run.lines("pref")) {
        if (line["key"] == key && line["f"] > 0) {
            // The value is kept as JSON text, so a string keeps its quotes. A stored empty name is
            // then a two-quote entry, distinct from an empty list, which means nothing was
            // written.
            values.push_back(line["value"].dump());
        }
    }
    return values;
}

// Reads the live Image, so the answer is the picture at the time of the call, not its history. The
// path must lead to an object that has an Image part.
std::string picture(FrontendRun& run, const std::string& path) {
    return run.object(path).get<engine::Image>()->picture.name;
}

}  // namespace

TEST(ProfileFirstStart, TypingANameShowsSaveAndSavingReturnsToTheMenuATenthLater) {
    FrontendRun run;
    run.start("MainMenued",
              std::string("at 1 type ") + kField + " \"Ana\"\nat 2 click " + kSave + "\n");
    // 0.9 and 1.1 sit on either side of the typing at 1 s, so the pair shows that typing is what
    // reveals the button.
    run.runUntil(0.9);
    EXPECT_FALSE(run.active(kSave));
    run.runUntil(1.1);
    EXPECT_TRUE(run.active(kSave));
    run.runUntil(3);
    EXPECT_EQ(run.prefs().getString("UserName"), "Ana");
    EXPECT_EQ(run.prefs().getInt("UserInfo"), 1);
    EXPECT_EQ(run.labels(kMenuName), std::vector<std::string>{"Ana"});
    double named = 0;
    for (const auto& line : run.lines("label")) {
        if (line["obj"] == kMenuName) {
            named = line["t"];
        }
    }
    // The loop overwrites the time on each match, so this is the card's last name change. It falls
    // on the click at 2, a tenth before the panels switch.
    EXPECT_EQ(named, 2);
    // 2 + 0.1 = 2.1: on a first start the panels wait a tenth after the save. The edit tests below
    // expect the same switch with no delay.
    EXPECT_EQ(run.activeTimes("Canvas/ProfilePanel", false), std::vector<double>{2.1});
    EXPECT_EQ(run.activeTimes("Canvas/menupnl", true), std::vector<double>{2.1});
}

TEST(ProfileFirstStart, AnAvatarWithoutANameIsStoredButSaveDoesNothing) {
    FrontendRun run;
    run.start("MainMenued",
              "at 1 click Canvas/ProfilePanel/Avatar3\n"
              "at 2 call UserProfileInfo.Save\n");
    // The script calls Save directly because the button stays hidden until a name is typed, which
    // the next check confirms.
    run.runUntil(3);
    EXPECT_FALSE(run.active(kSave));
    EXPECT_EQ(run.prefs().getInt("UserProfile"), 3);
    EXPECT_EQ(picture(run, "Canvas/menupnl/PlayerCard/Avatar"), "avatar3");
    EXPECT_EQ(picture(run, "Canvas/ProfilePanel/Avatar"), "avatar3");
    // Checking the writes, not the stored values, proves that Save did nothing: a value read back
    // could also be a default.
    EXPECT_TRUE(prefWrites(run, "UserInfo").empty());
    EXPECT_TRUE(prefWrites(run, "UserName").empty());
    EXPECT_TRUE(run.active("Canvas/ProfilePanel"));
}

TEST(ProfileFirstStart, ANameTypedThenErasedIsSavedEmpty) {
    FrontendRun run;
    run.start("MainMenued", std::string("at 1 type ") + kField + " \"Bo\"\nat 1.5 type " + kField +
                                " \"\"\nat 2 call UserProfileInfo.Save\n");
    run.runUntil(3);
    // One entry means that typing "Bo" wrote nothing by itself; the single write comes from Save
    // and takes the field as it is then.
    EXPECT_EQ(prefWrites(run, "UserName"), std::vector<std::string>{"\"\""});
    EXPECT_EQ(run.prefs().getInt("UserInfo"), 1);
    EXPECT_FALSE(run.active("Canvas/ProfilePanel"));
}

TEST(ProfileEdit, AnEmptyFieldKeepsTheStoredNameAndSwitchesPanelsAtOnce) {
    FrontendRun run;
    // The stored player has to be in place before the scene starts, since that is what makes the
    // menu open with a player card to click.
    run.returning("Ana", 2);
    run.start("MainMenued",
              "at 1 click Canvas/menupnl/PlayerCard\n"
              "at 2 call UserProfileInfo.Save\n");
    run.runUntil(3);
    EXPECT_TRUE(prefWrites(run, "UserName").empty());
    // Both panels switch at 2, the very time of the call, unlike the 2.1 of a first start.
    EXPECT_EQ(run.activeTimes("Canvas/ProfilePanel", false), std::vector<double>{2});
    EXPECT_EQ(run.activeTimes("Canvas/menupnl", true), std::vector<double>{2});
}

TEST(ProfileEdit, ATypedNameReplacesTheStoredOne) {
    FrontendRun run;
    run.returning("Ana", 2);
    run.start("MainMenued", std::string("at 1 click Canvas/menupnl/PlayerCard\nat 1.5 type ") +
                                kField + " \"Bea\"\nat 2 click " + kSave + "\n");
    run.runUntil(3);
    EXPECT_EQ(run.prefs().getString("UserName"), "Bea");
    // "Ana" is the stored name shown at the start and "Bea" comes from the save, so the label
    // changes once and not while typing.
    EXPECT_EQ(run.labels(kMenuName), (std::vector<std::string>{"Ana", "Bea"}));
    EXPECT_EQ(run.activeTimes("Canvas/menupnl", true), std::vector<double>{2});
}

TEST(ProfileEdit, ThePanelOpensWithTheSavedNameAsPlaceholderAndTheSavedAvatar) {
    FrontendRun run;
    run.returning("Ana", 4);
    run.start("MainMenued", "at 1 click Canvas/menupnl/PlayerCard\n");
    run.runUntil(1.5);
    EXPECT_EQ(run.labels("Canvas/ProfilePanel/SavedName"), std::vector<std::string>{"Ana"});
    EXPECT_EQ(picture(run, "Canvas/ProfilePanel/Avatar"), "avatar4");
}

TEST(ProfileEdit, AStoredAvatarOutsideThePicturesShowsTheFirstWithOneError) {
    FrontendRun run;
    run.returning("Ana", 2);
    run.start("MainMenued");
    run.runUntil(0.5);
    // Set after the scene has started with the valid avatar 2, so the bad index is first met when
    // the panel opens. That is why a single error is expected.
    run.prefs().setInt("UserProfile", 9);
    run.test.runScript("at 1 click Canvas/menupnl/PlayerCard\n");
    run.runUntil(1.5);
    EXPECT_EQ(picture(run, "Canvas/ProfilePanel/Avatar"), "avatar0");
    // An assertion that stops the test, because the next line indexes the first error.
    ASSERT_EQ(run.errors().size(), 1u);
    EXPECT_NE(run.errors()[0].find("UserProfileInfo.Pictures"), std::string::npos);
}

// A returning player who only wanted to look at (or re-pick) the avatar leaves without typing.
TEST(ProfileEdit, BackFromThePlayerCardReturnsToTheMenuWithoutTyping) {
    const char* back = "Canvas/ProfilePanel/Back";
    FrontendRun run;
    run.returning("Ana", 2);
    run.start("MainMenued", std::string("at 1 click Canvas/menupnl/PlayerCard\n"
                                        "at 1.5 click Canvas/ProfilePanel/Avatar4\n"
                                        "at 2 click ") +
                                back + "\n");
    // 1.2 lies between the panel opening at 1 and the avatar click at 1.5, so it shows the buttons
    // before anything is changed.
    run.runUntil(1.2);
    EXPECT_TRUE(run.active(back));
    EXPECT_FALSE(run.active(kSave));
    run.runUntil(3);
    EXPECT_FALSE(run.active("Canvas/ProfilePanel"));
    EXPECT_TRUE(run.active("Canvas/menupnl"));
    EXPECT_EQ(run.activeTimes("Canvas/menupnl", true), std::vector<double>{2});
    EXPECT_TRUE(prefWrites(run, "UserName").empty());
    // The avatar is stored when it is picked, not on save, so leaving by Back keeps the change
    // from 2 to 4.
    EXPECT_EQ(run.prefs().getInt("UserProfile"), 4);
}

// The first start still asks for a name: the way back is not offered there.
TEST(ProfileFirstStart, ThePanelOffersNoWayBack) {
    FrontendRun run;
    // Clicks a button that should be hidden; the panel must still be open half a second later.
    run.start("MainMenued", "at 1 click Canvas/ProfilePanel/Back\n");
    run.runUntil(1.5);
    EXPECT_TRUE(run.active("Canvas/ProfilePanel"));
    EXPECT_FALSE(run.active("Canvas/ProfilePanel/Back"));
    EXPECT_FALSE(run.active("Canvas/menupnl"));
}
