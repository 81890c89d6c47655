#pragma once
// The mouse and every finger as the player's pointers, on one path for the desktop window and
// the browser's canvas: the mouse is pointer 0, each finger a pointer of its own for as long as
// it touches, so gas held by one finger stays held while another steers. SDL also sends every
// touch as a mouse event; those copies are dropped, or a touch would press twice.

union SDL_Event;

namespace render {

class PlayerInput;

// Hands a mouse or finger event to `input`, finger positions scaled to a window of
// `windowWidth` × `windowHeight` pointer units; false for any other event, and for a copy.
bool feedPointerEvent(const SDL_Event& e, int windowWidth, int windowHeight, PlayerInput& input);

}  // namespace render
