// The session record's format and recorder: every input kind comes back as it went in, through
// the recorder's ring and writer thread too; the size cap cuts at a frame; the sessions folder
// keeps the last five and follows no link; a crash leaves the record beside its report; and the
// player stands in for the devices: presses, background, drive values, the consent answer and
// the ad's close button recorded from the player's input are what a replay hands the game.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "ads_fixture.hpp"
#include "app/session_recording.hpp"
#include "engine/parts/input_field.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "frontend/level_selection.hpp"
#include "render/input/player_input.hpp"
#include "render/ui/ad_overlay_layout.hpp"
#include "runtime/session_player.hpp"
#include "runtime/session_record.hpp"
#include "runtime/session_recorder.hpp"
#include "sdk/ad_network_simulator.hpp"
#include "sdk/consent_simulator.hpp"
#include "sdk/crash_reports.hpp"
#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;
using runtime::SessionInput;
using Kind = runtime::SessionInput::Kind;

SessionInput input(Kind kind) {
    SessionInput in;
    in.kind = kind;
    return in;
}

// One of each kind, with the awkward values: quotes, escapes, line breaks and control bytes in
// text, floats with no short decimal form, negative zero.
std::vector<SessionInput> everyKind() {
    std::vector<SessionInput> all;
    SessionInput press = input(Kind::Press);
    press.path = "Canvas/Main Menu/Play \"now\"";
    all.push_back(press);
    SessionInput text = input(Kind::Text);
    text.path = "Canvas/Profile/Name";
    text.text = "Zoë \\ \"Q\"\nline\ttab\x01\x7f";
    all.push_back(text);
    SessionInput close = input(Kind::AdClose);
    close.number = 42;
    all.push_back(close);
    SessionInput consent = input(Kind::Consent);
    consent.number = 1;
    all.push_back(consent);
    SessionInput drive = input(Kind::Drive);
    drive.throttle = 0.1f;
    drive.brake = 1.0f / 3.0f;
    drive.steer = -0.70710677f;
    drive.handbrake = true;
    drive.engaged = true;
    all.push_back(drive);
    SessionInput neutral = input(Kind::Drive);
    neutral.steer = -0.0f;
    all.push_back(neutral);
    SessionInput away = input(Kind::Background);
    away.number = 1;
    all.push_back(away);
    SessionInput size = input(Kind::WindowSize);
    size.number = 1280;
    size.height = 720;
    all.push_back(size);
    SessionInput offline = input(Kind::Network);
    all.push_back(offline);
    SessionInput memory = input(Kind::Memory);
    memory.number = 2048;
    all.push_back(memory);
    all.push_back(input(Kind::Quit));
    return all;
}

runtime::SessionHeader header() {
    runtime::SessionHeader h;
    h.content = "0123456789abcdef";
    h.firstScene = "Splash";
    h.args = {"--level", "3", "--seed", "7"};
    h.dataFiles = {{"prefs.json", "{\"coins\": 1000}\n"}};
    h.argFiles = {{"--script", "fedcba9876543210"}};
    return h;
}

// Records a test run's frames and input into a file as the window does, until finish().
class Recording {
  public:
    Recording(testing_support::TestRuntime& t, const fs::path& path) : m_t(t) {
        m_recorder = runtime::SessionRecorder::create(path, header(), m_why);
        if (m_recorder) {
            t.rt().addSystem(std::make_unique<app::FrameRecorder>(t.rt(), *m_recorder));
            t.input().setRecorder(m_recorder.get());
        }
    }
    bool ok() const { return m_recorder != nullptr; }
    const std::string& why() const { return m_why; }
    void finish() {
        m_t.input().setRecorder(nullptr);
        m_recorder->finish();
    }

  private:
    testing_support::TestRuntime& m_t;
    std::string m_why;
    std::unique_ptr<runtime::SessionRecorder> m_recorder;
};

// Plays a record back into a fresh test run from `scene`, frame by frame as the window does.
void replayWhole(testing_support::TestRuntime& t, runtime::SessionPlayer& player,
                 const std::string& scene) {
    t.input().setReplay(&player);
    t.rt().setFrameLengths(&player);
    t.start(scene);
    while (t.rt().engine().clock.frame() < player.frames()) {
        t.input().replayBeforeStep(t.rt());
        t.rt().step();
    }
}

// A tap at the middle of the object's box, as the window's pointer makes it.
void tapOn(testing_support::TestRuntime& t, const char* path) {
    engine::Object* obj = t.rt().find(path);
    auto box = obj != nullptr ? t.input().boxOf(*obj) : std::nullopt;
    ASSERT_TRUE(box) << path;
    t.input().pointerDown(0, box->x + box->w / 2, box->y + box->h / 2);
    t.input().pointerUp(0, box->x + box->w / 2, box->y + box->h / 2);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(SessionRecordFormat, EveryInputKindAndTheHeaderComeBackAsTheyWentIn) {
    runtime::SessionRecord record;
    record.header = header();
    for (const SessionInput& in : everyKind()) {
        record.frames.push_back({16667, {in}});
    }
    record.frames.push_back({16666, everyKind()});
    record.frames.push_back({250000, {}});
    record.trailing = {everyKind()[6]};
    std::string text = runtime::formatSessionRecord(record);
    runtime::SessionRecord back = runtime::parseSessionRecord(text, "rec");
    ASSERT_EQ(back.frames.size(), record.frames.size());
    for (size_t f = 0; f < record.frames.size(); ++f) {
        EXPECT_EQ(back.frames[f].length, record.frames[f].length) << f;
        EXPECT_EQ(back.frames[f].inputs, record.frames[f].inputs) << text;
    }
    EXPECT_EQ(back.trailing, record.trailing) << "inputs after the last frame";
    EXPECT_EQ(back.header.args, record.header.args);
    EXPECT_EQ(back.header.dataFiles, record.header.dataFiles);
    EXPECT_EQ(back.header.argFiles, record.header.argFiles);
    EXPECT_EQ(back.header.firstScene, "Splash");
    EXPECT_EQ(back.end, runtime::SessionEnd::Finished);
}

TEST(SessionRecordFormat, DamageNamesTheLineAndForeignFormatsAreTold) {
    runtime::SessionRecord record;
    record.header = header();
    record.frames = {{16667, {input(Kind::Press)}}, {16667, {}}};
    record.frames[0].inputs[0].path = "Canvas/Start";
    const std::string good = runtime::formatSessionRecord(record);
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        runtime::SessionRecordError::Kind kind;
        std::string message;
    };
    using E = runtime::SessionRecordError::Kind;
    const std::vector<Case> cases = {
        {"cut mid-line", good.substr(0, good.size() - 3), E::Damaged, "truncated"},
        {"no end line", good.substr(0, good.find("end ")), E::Damaged,
         "after frame 2 without its 'end' line"},
        {"frame count", replace("end finished 2", "end finished 3"), E::Damaged, "says it has 3"},
        {"bad drive value", replace("f 16667\nf", "d 2 0 0 0 1\nf 16667\nf"), E::Damaged,
         "expected a number from 0"},
        {"unknown kind", replace("f 16667\nf", "x 1\nf 16667\nf"), E::Damaged, "unknown"},
        {"open quote", replace("\"Canvas/Start\"", "\"Canvas/Start"), E::Damaged, "not closed"},
        {"not a record", "hello\n", E::Damaged, "not a session record"},
        {"later format", replace("wildcargo-session 1", "wildcargo-session 2"), E::Foreign,
         "format 2"},
    };
    for (const Case& c : cases) {
        try {
            runtime::parseSessionRecord(c.text, "rec");
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const runtime::SessionRecordError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.name;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("rec", 0), 0u) << c.name << ": " << e.what();
        }
    }
    // The damaged line is named by its number.
    size_t pressAt = good.find("p \"Canvas/Start\"");
    std::string line = std::to_string(std::count(good.begin(), good.begin() + pressAt, '\n') + 1);
    try {
        runtime::parseSessionRecord(replace("p \"Canvas/Start\"", "p 12"), "rec");
        ADD_FAILURE() << "accepted";
    } catch (const runtime::SessionRecordError& e) {
        EXPECT_NE(std::string(e.what()).find("rec:" + line + ": expected a quoted string"),
                  std::string::npos)
            << e.what();
    }
}

// Many frames through a ring that wraps several times, with every kind in between.
TEST(SessionRecorder, WritesThroughItsRingWhatTheRecordReadsBack) {
    fs::path path = testing_support::scratchFile("ring.session");
    std::string why;
    auto recorder = runtime::SessionRecorder::create(path, header(), why);
    ASSERT_TRUE(recorder) << why;
    const std::vector<SessionInput> kinds = everyKind();
    for (int f = 0; f < 20000; ++f) {
        recorder->input(kinds[static_cast<size_t>(f) % kinds.size()]);
        recorder->endFrame(16666 + f % 2);
    }
    recorder->finish();
    runtime::SessionRecord back = runtime::readSessionRecord(path);
    ASSERT_EQ(back.frames.size(), 20000u);
    for (size_t f = 0; f < back.frames.size(); ++f) {
        ASSERT_EQ(back.frames[f].inputs.size(), 1u);
        EXPECT_EQ(back.frames[f].inputs[0], kinds[f % kinds.size()]) << f;
        EXPECT_EQ(back.frames[f].length, 16666 + static_cast<int>(f % 2));
    }
}

TEST(SessionRecorder, StopsAtItsCapWithACutEndAfterAWholeFrame) {
    fs::path path = testing_support::scratchFile("cap.session");
    std::string why;
    auto recorder = runtime::SessionRecorder::create(path, header(), why, {4096, 1 << 16});
    ASSERT_TRUE(recorder) << why;
    SessionInput drive = input(Kind::Drive);
    for (int f = 0; f < 1000; ++f) {
        drive.throttle = static_cast<float>(f % 7) / 7;
        recorder->input(drive);
        recorder->endFrame(16667);
    }
    EXPECT_TRUE(recorder->cut());
    recorder->finish();
    EXPECT_LE(fs::file_size(path), 4096u);
    runtime::SessionRecord back = runtime::readSessionRecord(path);
    EXPECT_EQ(back.end, runtime::SessionEnd::Cut);
    EXPECT_EQ(back.frames.size(), recorder->frames());
    EXPECT_GT(back.frames.size(), 10u);
    EXPECT_LT(back.frames.size(), 1000u);
}

TEST(SessionRecorder, TheSessionsFolderKeepsTheLastFiveAndFollowsNoLink) {
    fs::path dir = testing_support::freshDirectory("sessions");
    std::string why;
    fs::create_directories(dir / "sessions");
    for (int i = 0; i < 3; ++i) {
        std::ofstream(dir / "sessions" / ("20000101-00000" + std::to_string(i) + "-1.session"))
            << "old";
    }
    std::ofstream(dir / "sessions" / "notes.txt") << "kept";
    for (int i = 0; i < 4; ++i) {
        auto recorder = runtime::SessionRecorder::createIn(dir / "sessions", 5, header(), why);
        ASSERT_TRUE(recorder) << why;
        // Names carry the second and the process: wait for a new second's name.
        fs::path made = recorder->path();
        recorder.reset();
        EXPECT_TRUE(runtime::readSessionRecord(made).frames.empty());
        if (i < 3) {
            sleep(1);
        }
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "sessions")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 6u);  // five records and the stranger
    EXPECT_EQ(names[0], "20000101-000002-1.session") << "the two oldest went";
    EXPECT_EQ(names[5], "notes.txt");

    // A link in place of the folder, or of the record, is refused; nothing is written through it.
    fs::path elsewhere = testing_support::freshDirectory("sessions-elsewhere");
    fs::create_directory_symlink(elsewhere, dir / "linked");
    EXPECT_FALSE(runtime::SessionRecorder::createIn(dir / "linked", 5, header(), why));
    EXPECT_NE(why.find("link"), std::string::npos) << why;
    fs::create_symlink(elsewhere / "target", dir / "record-link");
    EXPECT_FALSE(runtime::SessionRecorder::create(dir / "record-link", header(), why));
    EXPECT_TRUE(fs::is_empty(elsewhere));
    std::ofstream(dir / "existing") << "mine";
    EXPECT_FALSE(runtime::SessionRecorder::create(dir / "existing", header(), why));
    EXPECT_EQ(readFile(dir / "existing"), "mine");
    fs::remove_all(dir);
    fs::remove_all(elsewhere);
}

// A fatal signal in a recording run: the report names the record, kept beside it, with the
// frames written so far and a crashed end.
TEST(SessionRecorder, ACrashKeepsTheRecordBesideItsReport) {
    fs::path dir = testing_support::freshDirectory("crash-record");
    engine::GameClock clock;
    sdk::CrashReports reports(dir, clock);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string why;
        auto recorder = runtime::SessionRecorder::create(dir / "live.session", header(), why);
        if (!recorder) {
            _exit(3);
        }
        app::keepRecordOnCrash(recorder.get());
        reports.installCrashHandlers();
        SessionInput press = input(Kind::Press);
        press.path = "Canvas/Doomed";
        for (int f = 0; f < 30; ++f) {
            recorder->endFrame(16667);
        }
        recorder->input(press);
        ::raise(SIGSEGV);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<fs::path> reportsFound;
    for (const auto& entry : fs::directory_iterator(dir / "crashes")) {
        if (entry.path().extension() == ".json") {
            reportsFound.push_back(entry.path());
        }
    }
    ASSERT_EQ(reportsFound.size(), 1u);
    std::ifstream in(reportsFound[0]);
    nlohmann::json report = nlohmann::json::parse(in);
    ASSERT_TRUE(report.contains("sessionRecord")) << report.dump();
    fs::path kept = dir / "crashes" / report["sessionRecord"].get<std::string>();
    runtime::SessionRecord record = runtime::readSessionRecord(kept);
    EXPECT_EQ(record.end, runtime::SessionEnd::Crashed);
    ASSERT_EQ(record.frames.size(), 31u) << "thirty frames and the one that crashed";
    ASSERT_EQ(record.frames.back().inputs.size(), 1u);
    EXPECT_EQ(record.frames.back().inputs[0].path, "Canvas/Doomed");
    fs::remove_all(dir);
}

// The player's input in a recording, then a replay of what it wrote on a fresh runtime: the
// same typed name, the same press, background, and what the truck was handed.
TEST(SessionReplayInput, WhatThePlayerInputRecordsIsWhatItsReplayHandsTheGame) {
    fs::path path = testing_support::scratchFile("input.session");
    struct Seen {
        std::vector<nlohmann::json> input, active;
        bool background = false;
    };
    auto seen = [](testing_support::TestRuntime& t) {
        Seen s;
        s.input = t.trace("input");
        s.active = t.trace("active");
        s.background = t.rt().engine().app.inBackground();
        return s;
    };
    Seen recorded;
    {
        testing_support::TestRuntime t;
        LevelSelection::Level_No = 8;
        Recording recording(t, path);
        ASSERT_TRUE(recording.ok()) << recording.why();
        t.start("GamePlayed");
        engine::Object* start = t.rt().find("Canvas/StartBtn");
        ASSERT_NE(start, nullptr);
        while (!start->activeInHierarchy() && t.rt().engine().clock.seconds() < 60) {
            t.rt().step();
        }
        tapOn(t, "Canvas/StartBtn");
        t.runUntil(t.rt().engine().clock.seconds() + 1);
        t.input().scriptKey(82, true);  // Up
        t.input().drive().setGamepad(-0.25f, 0, 0, false);
        t.runUntil(t.rt().engine().clock.seconds() + 1);
        t.input().drive().setGamepad(0, 0, 0, false);
        t.input().scriptKey(82, false);
        t.input().setBackground(t.rt(), true);
        t.runUntil(t.rt().engine().clock.seconds() + 0.5);
        recorded = seen(t);
        recording.finish();
    }
    runtime::SessionPlayer player(runtime::readSessionRecord(path));
    ASSERT_GT(player.frames(), 60u);
    testing_support::TestRuntime t;
    LevelSelection::Level_No = 8;
    replayWhole(t, player, "GamePlayed");
    Seen replayed = seen(t);
    EXPECT_EQ(replayed.input, recorded.input);
    EXPECT_EQ(replayed.active, recorded.active);
    EXPECT_TRUE(replayed.background);
    ASSERT_GE(recorded.input.size(), 2u);
    EXPECT_EQ(recorded.input[0]["throttle"], 1);
    EXPECT_EQ(recorded.input[0]["steer"], -0.25) << "a part-way pad value, exactly";
}

}  // namespace

namespace {

// The window's ad and consent services wait for the player: the consent answer and the close
// button pressed on the overlay come back from the record at the same frames.
class WindowAds {
  public:
    explicit WindowAds(const fs::path& content) : test(content) {}

    // Steps `n` frames, taking the replay's before-step inputs when replaying.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (replaying) {
                test.input().replayBeforeStep(test.rt());
            }
            test.rt().step();
            network.lateUpdate(test.rt(), 0);
        }
    }
    // A tap on the overlay's button of that kind, as the window's pointer makes it.
    void tap(render::AdButtonKind kind) {
        for (const render::AdButton& b :
             render::AdOverlayLayout::buttons(test.rt().engine().adDisplay, 1280, 720)) {
            if (b.kind == kind) {
                float x = b.box.x + b.box.w / 2, y = b.box.y + b.box.h / 2;
                test.input().pointerDown(0, x, y);
                test.input().pointerUp(0, x, y);
                return;
            }
        }
        ADD_FAILURE() << "no such button on the overlay";
    }

    testing_support::TestRuntime test;
    sdk::AdNetworkSimulator network{test.rt().engine(), test.rt(), /*headless=*/false, {}};
    sdk::ConsentSimulator consent{test.rt().engine(), test.dataDir(), /*headless=*/false, {}};
    bool replaying = false;
};

std::vector<nlohmann::json> adLines(testing_support::TestRuntime& t) {
    std::vector<nlohmann::json> lines;
    for (const auto& line : t.trace()) {
        if (line["ev"] == "adsdk" || line["ev"] == "consent") {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace

TEST(SessionReplayInput, TheConsentAnswerAndTheAdsCloseButtonReplayAtTheirFrames) {
    fs::path content = ads_test::hostContent(/*withConsent=*/true);
    fs::path path = testing_support::scratchFile("ads.session");
    // The same calls at the same frames in both runs; only the recording taps.
    auto session = [&](WindowAds& run, bool taps) {
        run.test.start("AdsHost");
        run.frames(60);
        EXPECT_TRUE(run.test.rt().engine().adDisplay.consentFormShown);
        if (taps) {
            run.tap(render::AdButtonKind::AcceptConsent);
        }
        run.frames(60);
        AdsManager::live()->ShowAdmobRewardedVideoAd();  // nothing ready: a load
        run.frames(60);
        AdsManager::live()->ShowAdmobRewardedVideoAd();
        run.frames(400);
        EXPECT_TRUE(run.test.rt().engine().adDisplay.fullScreen.has_value());
        if (taps) {
            run.tap(render::AdButtonKind::CloseFullScreen);
        }
        run.frames(30);
    };
    std::vector<nlohmann::json> recorded;
    {
        WindowAds run(content);
        Recording recording(run.test, path);
        ASSERT_TRUE(recording.ok()) << recording.why();
        session(run, true);
        recording.finish();
        EXPECT_FALSE(run.test.rt().engine().adDisplay.fullScreen.has_value()) << "closed";
        recorded = adLines(run.test);
    }
    runtime::SessionPlayer player(runtime::readSessionRecord(path));
    std::string kinds;
    for (const runtime::SessionFrame& frame : player.record().frames) {
        for (const SessionInput& in : frame.inputs) {
            kinds += static_cast<char>(in.kind);
        }
    }
    // The ad itself sends the app to the background and back: that is no input.
    EXPECT_EQ(kinds, "ac") << "the answer and the close press";
    WindowAds run(content);
    run.replaying = true;
    run.test.input().setReplay(&player);
    run.test.rt().setFrameLengths(&player);
    session(run, false);
    EXPECT_FALSE(run.test.rt().engine().adDisplay.fullScreen.has_value()) << "closed";
    EXPECT_FALSE(run.test.rt().engine().app.inBackground());
    EXPECT_EQ(adLines(run.test), recorded);
    bool closed = false;
    for (const auto& line : recorded) {
        closed = closed || line["op"] == "closed";
    }
    EXPECT_TRUE(closed) << "the recorded run's ad was closed by its button";
    fs::remove_all(content);
}

// Typing lands between frames as the field's whole new text: the profile's Save button shows
// for the typed name, and the name saved is the one typed, in the replay as in the recording.
TEST(SessionReplayInput, TypingComesBackAsTheFieldsTextBeforeItsFrame) {
    fs::path path = testing_support::scratchFile("typing.session");
    const char* kField = "Canvas/ProfilePanel/NameField";
    const char* kSave = "Canvas/ProfilePanel/Savebutton";
    auto shown = [](testing_support::TestRuntime& t) {
        std::vector<nlohmann::json> lines;
        for (const auto& line : t.trace()) {
            if (line["ev"] == "active" || line["ev"] == "pref") {
                lines.push_back(line);
            }
        }
        return lines;
    };
    std::vector<nlohmann::json> recorded;
    {
        testing_support::TestRuntime t;
        Recording recording(t, path);
        ASSERT_TRUE(recording.ok()) << recording.why();
        t.start("MainMenued");
        t.runUntil(1);
        tapOn(t, kField);
        t.runUntil(1.5);
        ASSERT_TRUE(t.input().typing());
        t.input().typeText("Zoë");
        t.input().typeText("x");
        t.input().backspace();
        t.runUntil(2);
        t.input().keyDown(40, false);  // Return ends the typing
        tapOn(t, kSave);
        t.runUntil(3);
        recording.finish();
        recorded = shown(t);
    }
    runtime::SessionPlayer player(runtime::readSessionRecord(path));
    testing_support::TestRuntime t;
    replayWhole(t, player, "MainMenued");
    EXPECT_EQ(shown(t), recorded);
    bool saved = false;
    for (const auto& line : recorded) {
        saved = saved || (line["ev"] == "pref" && line["value"] == "Zoë");
    }
    EXPECT_TRUE(saved) << "the typed name was saved";
}
