#pragma once
// The line the window shows while the player's progress cannot be saved, so that a full disk or
// a broken data directory is not discovered only when the progress is gone.

#include <string>

struct ImDrawList;

namespace render {

class SaveNotice {
  public:
    // Called every frame with whether saves are failing now.
    void update(bool saveFailing) { m_visible = saveFailing; }
    bool visible() const { return m_visible; }
    const std::string& text() const { return m_text; }
    // Draws the notice along the top of the screen when visible.
    void paint(ImDrawList& list, float screenW) const;

  private:
    bool m_visible = false;
    std::string m_text = "Progress cannot be saved: see log.txt in the data folder";
};

}  // namespace render
