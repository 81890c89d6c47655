#pragma once
// The panel that follows an outbound link (rate, more games, privacy, the promoted game): it
// shows the address with a button that copies it, for a device where no browser opens. It
// watches the app's count of links handed out, so any link the scene opens brings it up; the
// panel comes up whether or not a browser opened, so a replay of the session shows the same.

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/parts/text_label.hpp"

class LinkPanel : public engine::Behaviour {
  public:
    WC_CLASS(LinkPanel);

    WC_FIELD(engine::SceneRef, panel);
    WC_FIELD(engine::PartRef<engine::TextLabel>, address);
    WC_FIELD(engine::PartRef<engine::TextLabel>, copyCaption);  // says when it has copied

    static void describe(engine::ClassBuilder<LinkPanel>& c);

    void start() override;
    void update() override;

    // Bound to the panel's copy button.
    void CopyAddress();

    static constexpr const char* kCopy = "Copy address";
    static constexpr const char* kCopied = "Copied";

  private:
    int m_seen = 0;
};
