/*
 * Turns SDL mouse and finger events into pointerMove, pointerDown and pointerUp calls on
 * PlayerInput. feedPointerEvent() sorts by event type, and the two helpers bring ids and positions
 * into one shared form.
 */
#include "render/input/pointer_events.hpp"

#include <SDL.h>

#include "render/input/player_input.hpp"

namespace render {

namespace {

bool mouseEvent(const SDL_Event& e, PlayerInput& input) {
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which == SDL_TOUCH_MOUSEID) {
            return false;
        }
        input.pointerMove(0, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        return true;
    }
    // The caller passes motion and button events only, so e.button is valid from here on. Buttons
    // other than the left are refused and reported as not handled.
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
        return false;
    }
    float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        input.pointerDown(0, x, y);
    } else {
        input.pointerUp(0, x, y);
    }
    return true;
}

// SDL gives finger positions as fractions of the window: 0.5 across a window 800 wide becomes x =
// 400. Ids run from 1 to 65536, so a fingerId of 65536, whose low bits are 0, becomes 1 and never
// the mouse's 0.
void fingerEvent(const SDL_Event& e, int windowWidth, int windowHeight, PlayerInput& input) {
    // Finger ids are the platform's (a browser's touch identifiers count up for ever): the low
    // bits tell the fingers down at one time apart, and 0 stays the mouse's.
    int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xffff);
    float x = e.tfinger.x * static_cast<float>(windowWidth);
    float y = e.tfinger.y * static_cast<float>(windowHeight);
    if (e.type == SDL_FINGERDOWN) {
        input.pointerDown(id, x, y);
    } else if (e.type == SDL_FINGERUP) {
        input.pointerUp(id, x, y);
    } else {
        input.pointerMove(id, x, y);
    }
}

}  // namespace

bool feedPointerEvent(const SDL_Event& e, int windowWidth, int windowHeight, PlayerInput& input) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return mouseEvent(e, input);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            fingerEvent(e, windowWidth, windowHeight, input);
            return true;
        default:
            return false;
    }
}

}  // namespace render
