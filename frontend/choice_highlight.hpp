#pragma once
// Marks which button of a row of choices is the current one, so that the window can highlight
// it: the vehicle controller's control scheme (`shows` "controlScheme", compared with "touch",
// "wheel" or "tilt"), the screen-match mode of the canvas scaler `scaler` (`shows`
// "screenMatchMode", compared with "expand" or "match") or a stored integer (`shows` a
// preference key, compared with its decimal value). `choices[i]` is what selects `options[i]`; a
// row with none current marks nothing.

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/parts/canvas_scaler.hpp"

class ChoiceHighlight : public engine::Behaviour {
  public:
    WC_CLASS(ChoiceHighlight);

    WC_FIELD(std::vector<engine::SceneRef>, options);  // each with a button part
    WC_FIELD(std::vector<std::string>, choices);
    WC_FIELD(std::string, shows);
    WC_OPTIONAL_FIELD(engine::PartRef<engine::CanvasScaler>, scaler);

    void start() override;
    void update() override;

  private:
    std::string current() const;
    void mark(const std::string& choice);

    std::string m_marked;
    bool m_valid = false;
};
