#pragma once
// The check that the weather presets and the truck paint pass before their effect: without an
// internet connection the gameplay controller's no-internet panel opens (truck held, controls
// hidden, sound muted) and the choice is refused; without an ads manager it is refused with two
// log lines and no change; otherwise the truck is held, the controls hidden, the sound muted,
// `prepare` runs and a full-screen ad is requested, and the caller goes on after its wait.

#include <functional>

namespace environment {

// True when the caller's sequence may go on. `owner` names the caller in error lines.
bool passConnectivityGate(const char* owner, const std::function<void()>& prepare);
// After the gate's wait: the sound comes back, and the controls if they were on before the
// first pending hold (a choice made during an intro leaves the truck to the intro).
void handBackControls(const char* owner);
// The end of a preset: the truck rolls freely again.
void releaseTruck(const char* owner);
// Undoes a refusal's hold: controls back as above, truck free, sound back, in that order.
void undoHold(const char* owner);

}  // namespace environment
