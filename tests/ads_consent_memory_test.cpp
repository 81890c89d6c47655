// The player's consent answer across starts of the game: accept or decline, it is kept in the
// data directory and the next start does not ask again, until the form itself changes or the
// player asks for it through Settings' privacy choices.

#include <gtest/gtest.h>

#include <fstream>

#include "ads_fixture.hpp"

using ads_test::Json;

namespace {

struct StartResult {
    std::vector<std::string> consent;  // "op:result"
    bool serviceStarted = false;
    std::vector<Json> requests;  // the loads that went to the network, when they went
};

// One headless start of the game on `data` with `consent` as the consent configuration, until
// just after the consent step (the splash's logo time), or `until` with `script`.
StartResult startGame(const std::filesystem::path& data, const Json& consent, double until = 4.5,
                      const std::string& script = "") {
    auto dir = testing_support::freshDirectory("consent-start");
    std::ofstream(dir / "ads.json") << Json{{"consent", consent}}.dump();
    std::string args = " --until " + std::to_string(until);
    if (!script.empty()) {
        std::ofstream(dir / "run.txt") << script;
        args += " --script " + (dir / "run.txt").string();
    }
    auto result = testing_support::runCommand(std::string(WILDCARGO_BINARY) + " --headless" + args +
                                              " --ads-config " + (dir / "ads.json").string() +
                                              " --trace " + (dir / "trace.jsonl").string() +
                                              " --data-dir " + data.string() + " 2>/dev/null");
    EXPECT_EQ(result.status, 0);
    StartResult out;
    std::ifstream trace(dir / "trace.jsonl");
    for (std::string text; std::getline(trace, text);) {
        Json line = Json::parse(text);
        if (line["ev"] == "consent") {
            out.consent.push_back(line["op"].get<std::string>() + ":" +
                                  line["result"].get<std::string>());
        } else if (line["ev"] == "adsdk" && line["op"] == "init") {
            out.serviceStarted = true;
        } else if (line["ev"] == "adsdk" &&
                   (line["op"] == "request" || (line["op"] == "load" && !line.contains("held")))) {
            out.requests.push_back(line);
        }
    }
    std::filesystem::remove_all(dir);
    return out;
}

struct MemoryCase {
    const char* name;
    Json first;   // the consent configuration of the first start
    Json second;  // and of the second, on the same data directory
    std::vector<std::string> secondSteps;
    const char* kept;  // the answer in the data directory afterwards
};

class ConsentMemory : public testing::TestWithParam<MemoryCase> {};

}  // namespace

// The headless player's configured answer at the second start is the opposite of the first; a
// form shown again would show in the steps.
TEST_P(ConsentMemory, TheSecondStartKeepsTheFirstAnswer) {
    const MemoryCase& c = GetParam();
    auto data = testing_support::freshDirectory("consent-data");
    startGame(data, c.first);
    StartResult second = startGame(data, c.second);
    Json kept = Json::parse(std::ifstream(data / "consent.json"), nullptr, false);
    std::filesystem::remove_all(data);
    EXPECT_EQ(second.consent, c.secondSteps);
    EXPECT_TRUE(second.serviceStarted);
    EXPECT_EQ(kept.value("answer", ""), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ConsentMemory,
    testing::Values(MemoryCase{"Declined",
                               {{"answer", "decline"}},
                               {{"answer", "accept"}},
                               {"update:ok", "form:not_required", "can_request_ads:true"},
                               "decline"},
                    MemoryCase{"Accepted",
                               {{"answer", "accept"}},
                               {{"answer", "decline"}},
                               {"update:ok", "form:not_required", "can_request_ads:true"},
                               "accept"},
                    // A new revision of the form asks again; the new answer stands.
                    MemoryCase{"NewFormRevision",
                               {{"answer", "decline"}},
                               {{"answer", "accept"}, {"revision", 2}},
                               {"update:ok", "form:shown", "form:accept", "can_request_ads:true"},
                               "accept"}),
    [](const auto& param) { return std::string(param.param.name); });

// A failed update at the second start stops the consent step there and forgets nothing.
TEST(ConsentMemory, AnAnswerOutlivesAFailedUpdate) {
    auto data = testing_support::freshDirectory("consent-data");
    startGame(data, {{"answer", "accept"}});
    startGame(data, {{"update_error", "timeout"}});
    StartResult third = startGame(data, {{"answer", "decline"}});
    std::filesystem::remove_all(data);
    EXPECT_EQ(third.consent,
              (std::vector<std::string>{"update:ok", "form:not_required", "can_request_ads:true"}));
}

// Settings' privacy choices show the form again: an accepted consent changed to a decline is
// kept, asked for no more, and every request from then on, in this start and the next, is one
// that uses no personal data (a decline still lets ads be requested, as the form says).
TEST(ConsentMemory, APrivacyChoiceChangesTheKeptAnswer) {
    auto data = testing_support::freshDirectory("consent-data");
    startGame(data, {{"answer", "accept"}}, 11);
    StartResult changed = startGame(data, {{"answer", "decline"}}, 17,
                                    "at 12 click Canvas/menupnl/Settings\n"
                                    "at 13 click Canvas/SettingsDialog/PrivacyChoices\n"
                                    "at 14 call AdsManager.showAdmobInterstitial\n");
    Json kept = Json::parse(std::ifstream(data / "consent.json"), nullptr, false);
    StartResult next = startGame(data, {{"answer", "accept"}});
    std::filesystem::remove_all(data);

    EXPECT_EQ(changed.consent,
              (std::vector<std::string>{"update:ok", "form:not_required", "can_request_ads:true",
                                        "privacy_options:shown", "privacy_options:decline"}));
    EXPECT_EQ(kept.value("answer", ""), "decline");
    bool before = false, after = false;
    for (const Json& line : changed.requests) {
        bool declined = line.value("non_personalised", false);
        EXPECT_EQ(declined, line["t"].get<double>() >= 13) << line;
        (line["t"].get<double>() >= 13 ? after : before) = true;
    }
    EXPECT_TRUE(before && after) << "requests on both sides of the change";

    EXPECT_EQ(next.consent,
              (std::vector<std::string>{"update:ok", "form:not_required", "can_request_ads:true"}));
    EXPECT_TRUE(next.serviceStarted);
    ASSERT_FALSE(next.requests.empty());
    for (const Json& line : next.requests) {
        EXPECT_TRUE(line.value("non_personalised", false)) << line;
    }
}
