// Fields declared once in a class body: what the registry records for each, in declaration
// order, and the loader holding a declared list to its size.

#include <gtest/gtest.h>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/parts/builtin_parts.hpp"
#include "runtime/scene_loader.hpp"
#include "support/scratch_content.hpp"

namespace {

// Every kind of declaration, in an order that is neither alphabetical nor grouped by kind.
class Declared : public engine::Behaviour {
  public:
    WC_CLASS(Declared);
    // The operation and the fact given here don't appear among the fields. The registry keeps them
    // in lists of their own, which the first test reads as info->operations and info->facts.
    static void describe(engine::ClassBuilder<Declared>& c) {
        WC_OP(c, Ping);
        c.fact("lengths", {1.5, 2});
    }

    // The 3 is recorded as minSize and the list counts as required, so the highest index a scene
    // must supply is 2.
    WC_LIST(engine::SceneRef, slots, 3);
    // The initialiser stays in place when a scene leaves the field out, and the field is recorded
    // as not required.
    WC_FIELD(float, speed) = 2.5f;
    WC_OPTIONAL_FIELD(engine::SceneRef, spare);
    WC_FIELD(engine::PartRef<engine::Light>, lamp);
    WC_CUSTOM_FIELD(std::vector<int>, counts, bindCounts);
    // A minimum size does not make the field required: it is recorded with required false and
    // minSize 2.
    WC_MIN_SIZE_FIELD(std::vector<engine::Vec3>, path, 2);
    WC_FIELD(engine::SceneRef, anchor);

    void Ping() {}

  private:
    // Each entry needs an element to bind into, so one is appended first and then filled through
    // back(). For [7, 8] this runs twice and leaves counts as {7, 8}.
    void bindCounts(engine::FieldSource& src) {
        src.bindEach([this](engine::FieldSource& entry) {
            counts.emplace_back();
            entry.bind(counts.back());
        });
    }
};

// The built-in parts go in as well, because the scenes below put a Light beside Declared for lamp
// to refer to.
engine::ClassRegistry registryWithDeclared() {
    engine::ClassRegistry registry;
    engine::registerBuiltinParts(registry);
    registry.add<Declared>();
    return registry;
}

}  // namespace

TEST(ClassFields, RegisteredInDeclarationOrderWithWhatEachDeclares) {
    engine::ClassRegistry registry = registryWithDeclared();
    const engine::ClassInfo* info = registry.find("Declared");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isBehaviour);

    struct Expected {
        const char* name;
        bool required;
        size_t minSize;
        const char* value;
    };
    // Rows follow the order of the class body, since the loop compares by position. Moving a
    // declaration in Declared means moving its row here.
    const std::vector<Expected> expected = {
        {"slots", true, 3, "list of object"}, {"speed", false, 0, "float"},
        {"spare", false, 0, "object"},        {"lamp", true, 0, "part Light"},
        {"counts", false, 0, "custom"},       {"path", false, 2, "list of vec3"},
        {"anchor", true, 0, "object"},
    };
    // Stops the test on a mismatch, as the loop indexes info->fields by the size of expected.
    ASSERT_EQ(info->fields.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(info->fields[i].name, expected[i].name);
        EXPECT_EQ(info->fields[i].required, expected[i].required);
        EXPECT_EQ(info->fields[i].minSize, expected[i].minSize);
        EXPECT_EQ(info->fields[i].value, expected[i].value);
    }
    ASSERT_EQ(info->operations.size(), 1u);
    EXPECT_EQ(info->operations[0].name, "Ping");
    ASSERT_EQ(info->facts.size(), 1u);
    EXPECT_EQ(info->facts[0].values, (std::vector<double>{1.5, 2}));
}

// A constant index beyond the declared size does not compile; a computed one is checked when
// it runs, against the entries bound.
TEST(ClassFields, ComputedIndexBeyondTheBoundEntriesThrows) {
    Declared declared;
    // No loader runs here, so the list is given its three entries by hand, making 2 the last valid
    // index.
    declared.slots.items().resize(3);
    EXPECT_NO_THROW((void)declared.slots.at(2));
    EXPECT_NO_THROW((void)declared.slots[2]);
    // Held in a non-const variable so that the index is not a constant expression and the check
    // happens at run time.
    size_t beyond = 3;
    EXPECT_THROW((void)declared.slots[beyond], std::out_of_range);
}

TEST(ClassFields, LoaderBindsDeclaredFieldsAndHoldsListsToTheirSize) {
    testing_support::ScratchContent content("declared");
    content.write("materials.json", R"({"materials": {}})");
    // One object may fill several slots: "A" is named three times and still counts as three
    // entries. Leaving out spare is accepted.
    content.addScene("Good", R"({"objects": [
        {"name": "A", "parts": [{"kind": "Light"}, {"kind": "Declared", "slots": ["A", "A", "A"],
         "speed": 4, "lamp": "A", "counts": [7, 8], "path": [[0, 0, 0], [1, 0, 0]],
         "anchor": "A"}]}]})");
    // Two lists are one entry short: slots has 2 of 3 and path has 1 of 2. Leaving out speed and
    // counts adds no problem.
    content.addScene("Short", R"({"objects": [
        {"name": "A", "parts": [{"kind": "Light"}, {"kind": "Declared", "slots": ["A", "A"],
         "lamp": "A", "path": [[0, 0, 0]], "anchor": "A"}]}]})");
    engine::ClassRegistry registry = registryWithDeclared();
    runtime::SceneLoader loader(registry, content.dir());

    auto scene = loader.load("Good", {});
    auto* declared = scene->find("A")->get<Declared>();
    ASSERT_NE(declared, nullptr);
    EXPECT_EQ(declared->slots.size(), 3u);
    EXPECT_EQ(declared->slots.at(2).label(), "Declared.slots[2]");
    EXPECT_EQ(declared->speed, 4.0f);
    EXPECT_EQ(declared->counts, (std::vector<int>{7, 8}));

    try {
        loader.load("Short", {});
        FAIL() << "a list shorter than its declared size loaded";
    } catch (const runtime::SceneError& e) {
        // Both faults arrive in one exception, so loading does not stop at the first. The path
        // problem comes before slots although slots is declared first. In the messages, parts/1 is
        // Declared, after the Light at 0, and the index named is the minimum size less one.
        ASSERT_EQ(e.problems().size(), 2u);
        EXPECT_NE(e.problems()[0].find("Short.json#/objects/0/parts/1/path: expected at least 2 "
                                       "entries (the game uses index 1), got 1"),
                  std::string::npos)
            << e.problems()[0];
        EXPECT_NE(e.problems()[1].find("Short.json#/objects/0/parts/1/slots: expected at least 3 "
                                       "entries (the game uses index 2), got 2"),
                  std::string::npos)
            << e.problems()[1];
    }
}
