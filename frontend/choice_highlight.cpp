/*
 * Keeps the selected flags of a row of buttons in step with a setting. After start has checked the
 * fields and marked the row, update compares the setting's text with the text last marked and
 * marks again on a difference. A failed check leaves update idle.
 */
#include "frontend/choice_highlight.hpp"

#include "engine/access/log.hpp"
#include "engine/access/prefs.hpp"
#include "engine/parts/button.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "engine/services/preference_store.hpp"

namespace {
const char* const kControlScheme = "controlScheme";
const char* const kScreenMatchMode = "screenMatchMode";
}  // namespace

void ChoiceHighlight::start() {
    // mark uses one index for both lists, so their sizes must agree.
    m_valid = options.size() == choices.size() && !shows.empty() &&
              (shows != kScreenMatchMode || scaler.alive());
    if (!m_valid) {
        engine::log().error(object().path() + ": ChoiceHighlight has " +
                            std::to_string(options.size()) + " options and " +
                            std::to_string(choices.size()) + " choices for \"" + shows +
                            "\"; expected as many of each and a setting to show (with a "
                            "scaler for screenMatchMode)");
        return;
    }
    mark(current());
}

// The setting is read every frame, but the buttons change only when it does.
void ChoiceHighlight::update() {
    if (!m_valid) {
        return;
    }
    std::string now = current();
    if (now != m_marked) {
        mark(now);
    }
}

std::string ChoiceHighlight::current() const {
    if (shows == kControlScheme) {
        return engine::toString(engine::VehicleController::controlScheme());
    }
    if (shows == kScreenMatchMode) {
        return scaler->screenMatchMode;
    }
    // Compared as text: a stored 2 matches the choice "2" but not "02".
    return std::to_string(engine::prefs().getInt(shows));
}

void ChoiceHighlight::mark(const std::string& choice) {
    // Remembered even if no choice matches, so an unknown value clears the row once, not every
    // frame.
    m_marked = choice;
    for (size_t i = 0; i < options.size(); ++i) {
        options[i].get<engine::Button>()->selected = choices[i] == choice;
    }
}
