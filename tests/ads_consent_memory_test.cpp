// The player's consent answer across starts of the game: accept or decline, it is kept in the
// data directory and the next start does not ask again, until the form itself changes.

#include <gtest/gtest.h>

#include <fstream>

#include "ads_fixture.hpp"

using ads_test::Json;

namespace {

struct StartResult {
    std::vector<std::string> consent;  // "op:result"
    bool serviceStarted = false;
};

// One headless start of the game on `data` with `consent` as the consent configuration; the
// run ends before the splash asks for its first banner.
StartResult startGame(const std::filesystem::path& data, const Json& consent) {
    auto dir = testing_support::freshDirectory("consent-start");
    std::ofstream(dir / "ads.json") << Json{{"consent", consent}}.dump();
    auto result = testing_support::runCommand(
        std::string(WILDCARGO_BINARY) + " --headless --until 2 --ads-config " +
        (dir / "ads.json").string() + " --trace " + (dir / "trace.jsonl").string() +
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
