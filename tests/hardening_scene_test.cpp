// Hostile scene content: each input fails the load with one message naming the file and place,
// without a crash, a hang or unbounded memory.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "app/game_classes.hpp"
#include "runtime/scene_loader.hpp"
#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;

// A temporary content folder with a valid index and materials table, so that a reported problem
// comes from what the test itself writes. The folder is removed with the object.
struct HostileContent {
    fs::path dir = testing_support::freshDirectory("hostile");
    engine::ClassRegistry registry;

    HostileContent() {
        app::registerGameClasses(registry);
        write("scenes/index.json", R"({"scenes": ["Test"]})");
        write("materials.json", R"({"materials": {"grass": {}}})");
    }
    ~HostileContent() { fs::remove_all(dir); }

    void write(const std::string& path, const std::string& text) {
        fs::create_directories((dir / path).parent_path());
        std::ofstream(dir / path, std::ios::binary) << text;
    }
    // The problems of loading scenes/Test.json, or nothing if it loads.
    std::vector<std::string> problems(const std::string& sceneText) {
        // Each call overwrites the same scene file and builds a new loader, so one case leaves no
        // loader state to the next. Other files written earlier stay in place. An exception other
        // than SceneError is not caught and fails the test.
        write("scenes/Test.json", sceneText);
        try {
            runtime::SceneLoader loader(registry, dir);
            loader.load("Test", {});
        } catch (const runtime::SceneError& e) {
            return e.problems();
        }
        return {};
    }
};

// Gives `depth` nested objects around a leaf: a depth of 1 makes {"objects": [{"name": "n",
// "children": [{"name": "leaf"}]}]}. The loops build it without recursion, so a depth of 100000
// does not strain the test's own stack.
std::string deepChildren(size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) {
        text += R"({"name": "n", "children": [)";
    }
    text += R"({"name": "leaf"})";
    for (size_t i = 0; i < depth; ++i) {
        text += "]}";
    }
    return R"({"objects": [)" + text + "]}";
}

// `fields` lands right after "kind":, so it must begin with the quoted kind, and further fields
// follow after a comma.
std::string part(const std::string& fields) {
    return R"({"objects": [{"name": "A", "parts": [{"kind": )" + fields + "}]}]}";
}

}  // namespace

TEST(HardeningScene, HostileScenesFailWithOneMessageNamingThePlace) {
    struct Case {
        const char* name;
        std::string scene;
        // Searched for as a substring, so a long path such as that of the deep scene needs only
        // its beginning here.
        const char* place;
        const char* expected;
    };
    std::vector<Case> cases = {
        {"children 100000 deep", deepChildren(100000), "scenes/Test.json#/objects/0/children/0",
         "at most 256 levels"},
        {"field holding a 100000-deep list",
         part(R"("Light", "colour": )" + std::string(100000, '[') + std::string(100000, ']')),
         "scenes/Test.json#/objects/0/parts/0/colour", "at most 256 levels"},
        {"duplicate key", R"({"objects": [{"name": "A", "name": "B"}]})",
         "scenes/Test.json#/objects/0/name", "\"name\" appears twice"},
        {"duplicate root names", R"({"objects": [{"name": "A"}, {"name": "A"}]})",
         "scenes/Test.json#/objects/1/name", "\"A\" is taken"},
        {"duplicate sibling names",
         R"({"objects": [{"name": "P", "children": [{"name": "c"},
             {"name": "c", "parts": [{"kind": "Light", "intensity": 2}]}]}]})",
         "scenes/Test.json#/objects/0/children/1/name", "\"c\" is taken"},
        {"order too large for an int", part(R"("AdsManager", "order": 10000000000)"),
         "scenes/Test.json#/objects/0/parts/0/order", "from -2147483648 to 2147483647"},
        {"order written as 1e10", part(R"("AdsManager", "order": 1e10)"),
         "scenes/Test.json#/objects/0/parts/0/order", "whole-number start order"},
        {"include path with a NUL byte", R"({"objects": [{"include": "prefabs/a.json\u0000x"}]})",
         "scenes/Test.json#/objects/0/include", "without a NUL byte, got \"prefabs/a.json\\0x\""},
        {"number too large for a double",
         R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
         "scenes/Test.json#/objects/0/position", "number overflow"},
        {"mass too large for a float", part(R"("RigidBody", "mass": 1e300)"),
         "scenes/Test.json#/objects/0/parts/0/mass",
         "expected a number (at most 3.4e38 in size), got the number 1e+300"},
        {"position too large for a float",
         R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
         "scenes/Test.json#/objects/0/position", "a list of 3 numbers"},
        {"key with a newline and a NUL", "{\"objects\": [{\"name\": \"A\", \"x\\ny\\u0000\": 1}]}",
         "scenes/Test.json#/objects/0/x\\ny\\0", "\"x\\ny\\0\" is unknown"},
        {"10 MB key", R"({"objects": [{"name": "A", ")" + std::string(10 << 20, 'k') + R"(": 1}]})",
         "scenes/Test.json#/objects/0/kkkk", "is unknown"},
    };
    HostileContent content;
    for (const Case& c : cases) {
        std::vector<std::string> problems = content.problems(c.scene);
        // The message is built only when the assertion fails, so the size is then 0 or at least 2
        // and problems[1] exists whenever it is read.
        ASSERT_EQ(problems.size(), 1u) << c.name << ": " << (problems.empty() ? "" : problems[1]);
        const std::string& line = problems.front();
        EXPECT_NE(line.find(c.place), std::string::npos) << c.name << ": " << line;
        EXPECT_NE(line.find(c.expected), std::string::npos) << c.name << ": " << line;
        // Keys from the scene are quoted in the message, so a newline or NUL in them must come out
        // escaped, or one problem would spread over several lines or be cut short when printed.
        EXPECT_EQ(line.find('\n'), std::string::npos) << c.name;
        EXPECT_EQ(line.find('\0'), std::string::npos) << c.name;
        // The 10 MB key is the case that needs this: the message may show only the start of it.
        EXPECT_LT(line.size(), 1000u) << c.name;
    }
}

TEST(HardeningScene, IncludedFilesAreReadSafelyAndTheirFanOutIsCapped) {
    HostileContent content;
    // Nine files each including the next ten times: 10^9 objects if nothing stopped it.
    for (int i = 0; i < 9; ++i) {
        std::string children;
        for (int k = 0; k < 10; ++k) {
            // The names c0 to c9 replace the name in the included file. Without them the ten
            // siblings would share one name, and the load would fail for that instead of for its
            // size.
            children += std::string(k == 0 ? "" : ", ") + R"({"include": "prefabs/f)" +
                        std::to_string(i + 1) + R"(.json", "name": "c)" + std::to_string(k) + "\"}";
        }
        content.write("prefabs/f" + std::to_string(i) + ".json",
                      R"({"name": "f", "children": [)" + children + "]}");
    }
    // Ends the chain: f0 to f8 multiply by ten each, and f8 includes this leaf.
    content.write("prefabs/f9.json", R"({"name": "leaf"})");
    std::vector<std::string> fanOut =
        content.problems(R"({"objects": [{"include": "prefabs/f0.json"}]})");
    ASSERT_EQ(fanOut.size(), 1u);
    EXPECT_NE(fanOut[0].find("at most 200000 objects in one load"), std::string::npos) << fanOut[0];
    EXPECT_EQ(fanOut[0].rfind("hostile", 0), std::string::npos);

    // Fifteen files, each ten objects deep before it includes the next: 150 levels in all.
    for (int i = 0; i < 15; ++i) {
        // The last file ends in a leaf; each of the others goes on to the next file at that spot.
        std::string inner = i == 14
                                ? R"({"name": "leaf"})"
                                : R"({"include": "prefabs/d)" + std::to_string(i + 1) + ".json\"}";
        // Turns a scene text into a bare object for a prefab: the opening {"objects": [ goes here,
        // and the closing ]} is the two characters dropped on the next line.
        std::string text = deepChildren(10).substr(std::string(R"({"objects": [)").size());
        text = text.substr(0, text.size() - 2);
        // 16 is the length of {"name": "leaf"}. The include takes the leaf's place, so each file
        // adds ten levels and the chain passes 128 in its thirteenth file, though no single file
        // comes near the limit. Depth therefore has to be counted across includes.
        text.replace(text.find(R"({"name": "leaf"})"), 16, inner);
        content.write("prefabs/d" + std::to_string(i) + ".json", text);
    }
    std::vector<std::string> deep =
        content.problems(R"({"objects": [{"include": "prefabs/d0.json"}]})");
    ASSERT_EQ(deep.size(), 1u);
    EXPECT_NE(deep[0].find("expected objects at most 128 levels deep"), std::string::npos)
        << deep[0];

    // Opening a FIFO without a writer would block, so the loader has to look at the file type
    // before it reads.
    ASSERT_EQ(::mkfifo((content.dir / "prefabs" / "pipe.json").c_str(), 0644), 0);
    std::vector<std::string> fifo =
        content.problems(R"({"objects": [{"include": "prefabs/pipe.json"}]})");
    ASSERT_EQ(fifo.size(), 1u);
    EXPECT_NE(fifo[0].find("pipe.json#/: cannot be read (not a regular file)"), std::string::npos)
        << fifo[0];
}

TEST(HardeningScene, ABrokenMaterialsTableFailsEveryLoad) {
    HostileContent content;
    // The first table is cut off and does not parse; the second is valid JSON with a list where
    // the fixture's good table has an object.
    for (const char* table : {"{\"materials\": ", "{\"materials\": [1]}"}) {
        content.write("materials.json", table);
        std::vector<std::string> problems = content.problems(R"({"objects": [{"name": "A"}]})");
        ASSERT_EQ(problems.size(), 1u) << table;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the content folder's name and the table's path.
        EXPECT_EQ(problems[0].rfind(content.dir.filename().string() + "/materials.json#/", 0), 0u)
            << problems[0];
    }
    fs::remove(content.dir / "materials.json");
    // A directory under the table's name exists but cannot be read as a file, even by root.
    fs::create_directory(content.dir / "materials.json");
    std::vector<std::string> unreadable = content.problems(R"({"objects": [{"name": "A"}]})");
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_NE(unreadable[0].find("cannot be read"), std::string::npos) << unreadable[0];
}
