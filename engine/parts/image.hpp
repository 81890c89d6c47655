#pragma once
// A user-interface picture (a panel background, an avatar, a logo), tinted by a colour.

#include "engine/core/class_registry.hpp"

namespace engine {

class Image : public Part {
  public:
    WC_CLASS(Image);

    WC_FIELD(Picture, picture);
    WC_FIELD(Color, color){1, 1, 1, 1};
    WC_FIELD(float, cornerRadius) = 0;
    // The share of the image shown, filled from the left (a progress bar): 0 to 1.
    WC_FIELD(float, fillAmount) = 1;

    // The alpha drawn now: the colour's, times the share a fading animator on the object shows.
    float shownAlpha() const;

    // An `image` trace line only when the shown picture changes.
    void setPicture(const Picture& value);
};

}  // namespace engine
