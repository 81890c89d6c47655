#pragma once
// The profile panel's behaviour: fills the panel from the stored profile, shows the save
// button once a name is typed, stores a chosen avatar at once, and on save stores the name,
// updates the menu's name label and returns to the main panel.

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/core/timed_sequence.hpp"
#include "engine/parts/image.hpp"
#include "engine/parts/input_field.hpp"
#include "engine/parts/text_label.hpp"

class UserProfileInfo : public engine::Behaviour {
  public:
    WC_CLASS(UserProfileInfo);
    static void describe(engine::ClassBuilder<UserProfileInfo>& c);

    // The name field: its text is what the player typed.
    WC_FIELD(engine::PartRef<engine::InputField>, Nameholder);
    WC_FIELD(engine::PartRef<engine::TextLabel>, MenuName);
    WC_FIELD(engine::PartRef<engine::TextLabel>, placeholder);
    WC_FIELD(engine::SceneRef, InfoPanel);
    WC_FIELD(engine::SceneRef, Manupanel);
    WC_FIELD(engine::SceneRef, Savebutton);
    WC_FIELD(engine::PartRef<engine::Image>, MenuProfile);
    WC_FIELD(engine::PartRef<engine::Image>, InfoProfile);
    // The same pictures, in the same order, as MainMenu_Vorn.Pictures.
    WC_MIN_SIZE_FIELD(std::vector<engine::Picture>, Pictures, 1);

  private:
    bool nameeeee = false;
    bool profileeeee = false;

  public:
    void start() override;
    void update() override;

    void Save();
    void SelectProfile(int Index);

  private:
    const engine::Picture& storedPicture() const;
    void showStoredName();

    engine::TimedSequence WinCall();
};
