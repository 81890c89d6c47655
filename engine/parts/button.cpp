/*
 * Fills two click lists from scene data and runs one of them on a press. The press method picks
 * the list from the object's active state and the enabled flag, and run carries out its actions in
 * order. The active state is checked once, before the list starts, so an action that deactivates
 * the button does not cut off those after it.
 */
#include "engine/parts/button.hpp"

#include "engine/access/crash_reports.hpp"
#include "engine/access/log.hpp"
#include "engine/core/object.hpp"
#include "engine/sdk/crash_reporter.hpp"

namespace engine {

void Button::bindClicks(FieldSource& src) {
    src.bindEach([this](FieldSource& entry) {
        // The entry is appended first and then bound in place, so list order follows the order in
        // which bindEach visits the entries.
        onClick.emplace_back();
        entry.bind(onClick.back());
    });
}

void Button::bindLockedClicks(FieldSource& src) {
    src.bindEach([this](FieldSource& entry) {
        onLockedClick.emplace_back();
        entry.bind(onLockedClick.back());
    });
}

bool Button::press() {
    if (!object().activeInHierarchy()) {
        return false;
    }
    // The locked list may have run, yet the result is false: true means only that onClick was run.
    if (!interactable()) {
        run(onLockedClick);
        return false;
    }
    run(onClick);
    return true;
}

void Button::run(const std::vector<ClickAction>& list) {
    // The list may load a scene or deactivate this very button: work on a copy.
    std::vector<ClickAction> actions = list;
    for (const ClickAction& action : actions) {
        try {
            switch (action.kind) {
                case ClickAction::Kind::Call:
                    action.call();
                    break;
                case ClickAction::Kind::Activate:
                    action.target.setActive(true);
                    break;
                case ClickAction::Kind::Deactivate:
                    action.target.setActive(false);
                    break;
            }
        } catch (const std::exception& e) {
            // Caught inside the loop, so if the second of three actions throws, the third still
            // runs.
            const std::string where = object().path() + ": click action " + action.description;
            log().error(where + ": " + e.what());
            reportCaughtException(where, e.what());
        }
    }
}

}  // namespace engine
