/*
 * Builds one JSON tree from two sources: the class registry passed in and name lists that other
 * modules hold as constants or static functions. describeClasses walks the registry's names, has
 * describeClass turn each looked-up class into an object, and puts the finished array beside the
 * object from contentNames. The helpers keep no state and only read, so two registries can differ
 * only under "classes". Insertion order is kept throughout, so moving a line here moves the
 * matching key in the output.
 */
#include "app/class_description.hpp"

#include "app/campaign_autoplay.hpp"
#include "engine/parts/hud_widget.hpp"
#include "engine/services/memory_tiers.hpp"
#include "render/scene/material_library.hpp"
#include "render/scene/motion_pose.hpp"
#include "render/scene/picture_painter.hpp"
#include "render/ui/icon_painter.hpp"
#include "render/ui/ui_painter.hpp"
#include "truck/player_vorn.hpp"

namespace app {

namespace {

// None leaves the switch and shares the last return with a value outside the enumerators, so there
// is a string for every input.
const char* argName(engine::ArgKind arg) {
    switch (arg) {
        case engine::ArgKind::Int:
            return "int";
        case engine::ArgKind::String:
            return "string";
        case engine::ArgKind::None:
            break;
    }
    return "none";
}

nlohmann::ordered_json describeClass(const engine::ClassInfo& info) {
    // Made an array explicitly so that a class without fields prints [] and not null.
    nlohmann::ordered_json fields = nlohmann::ordered_json::array();
    for (const engine::FieldInfo& f : info.fields) {
        nlohmann::ordered_json field = {
            {"name", f.name}, {"required", f.required}, {"minSize", f.minSize}, {"value", f.value}};
        // A field without choices has no "choices" key at all, so a reader must test for the key
        // and not for an empty list.
        if (!f.choices.empty()) {
            field["choices"] = f.choices;
        }
        fields.push_back(std::move(field));
    }
    nlohmann::ordered_json operations = nlohmann::ordered_json::array();
    for (const engine::OperationInfo& op : info.operations) {
        // Each inner pair begins with a string, so the JSON library reads the list as an object,
        // not as an array of arrays.
        operations.push_back({{"name", op.name}, {"arg", argName(op.arg)}});
    }
    // Fact names become keys: no facts gives {}, and a repeated name would keep its first place
    // but take the later values.
    nlohmann::ordered_json facts = nlohmann::ordered_json::object();
    for (const engine::ClassFact& fact : info.facts) {
        facts[fact.name] = fact.values;
    }
    return {{"name", info.name},
            {"behaviour", info.isBehaviour},
            {"fields", fields},
            {"operations", operations},
            {"facts", facts}};
}

nlohmann::ordered_json triggerTags() {
    using Tags = PlayerVORN::TriggerTags;
    // The values come from the player's own constants, so a changed tag follows on the next build
    // while the key here stays.
    return {{"drop", Tags::drop},
            {"fail", Tags::fail},
            {"goatSounds", Tags::goatSounds},
            {"crowSounds", Tags::crowSounds},
            {"sheepSounds", Tags::sheepSounds},
            {"checkpoint", Tags::checkpoint},
            {"instruction", Tags::instruction}};
}

nlohmann::ordered_json autoplayButtons() {
    std::vector<std::string> levels;
    // Button numbers start at 1 and include kLevels: with three levels the suffixes would be 1, 2
    // and 3.
    for (int level = 1; level <= CampaignAutoplay::kLevels; ++level) {
        levels.push_back(CampaignAutoplay::kLevelButtonPrefix + std::to_string(level));
    }
    // The inner braces make one-element arrays, so a screen with a single button has the same
    // shape as LevelSelection.
    return {{"MainMenu_Vorn.menupnl", {CampaignAutoplay::kPlayButton}},
            {"MainMenu_Vorn.modepnl", {CampaignAutoplay::kCareerButton}},
            {"LevelSelection", levels},
            {"GamePlayVorn.Complete_Pannel", {CampaignAutoplay::kNextButton}}};
}

// The pictures drawn without a file: painted ones and panels (icons are listed apart).
std::vector<std::string> pictureNames() {
    std::vector<std::string> names = render::PicturePainter::names();
    for (const std::string& panel : render::UiPainter::panelNames()) {
        names.push_back(panel);
    }
    return names;
}

// Names that content must match but no class field carries.
nlohmann::ordered_json contentNames() {
    return {{"triggerTags", triggerTags()},
            {"hudRoles", engine::HudWidget::roleNames()},
            {"walkParts", render::MotionPose::walkPartNames()},
            {"icons", render::IconPainter::names()},
            {"pictures", pictureNames()},
            {"textureKinds", render::MaterialLibrary::textureKinds()},
            {"builtInSkies", render::MaterialLibrary::builtInSkyNames()},
            {"autoplayButtons", autoplayButtons()},
            {"memoryTiersMB",
             {{"large", engine::kLargeDeviceMemoryMB}, {"small", engine::kSmallDeviceMemoryMB}}}};
}

}  // namespace

nlohmann::ordered_json describeClasses(const engine::ClassRegistry& registry) {
    nlohmann::ordered_json classes = nlohmann::ordered_json::array();
    for (const std::string& name : registry.names()) {
        // Dereferenced without a null test because the name was just listed by the same registry.
        classes.push_back(describeClass(*registry.find(name)));
    }
    return {{"classes", classes}, {"names", contentNames()}};
}

}  // namespace app
