#pragma once
// Writes a session record as a run script, where one can express it: a script steps at the
// run's fixed rate, so a record whose frames have other lengths is refused; presses, typing,
// background and device changes become their commands, and the drive controller's values the
// keys that give them. What no command gives (an ad's close button, a part-way pedal or wheel)
// is left out or rounded, and said so.

#include <iosfwd>
#include <string>

#include "runtime/session_record.hpp"

namespace app {

// Returns the exit status: 0 written (notes about what was approximated on `err`), 2 when the
// frame lengths vary or the file cannot be written.
int writeReplayScript(const runtime::SessionRecord& record, const std::string& out,
                      std::ostream& err);

}  // namespace app
