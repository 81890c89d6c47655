#pragma once
// What the web build asks of the page it runs in (web/phone.js): the phone's memory, its tilt,
// the level data it fetches on demand, and a copy of the data folder to IndexedDB once a save
// is on disk. On the desktop there is no
// page: nothing is known and nothing is done.

#include <optional>
#include <string>

namespace engine::browser_page {

// navigator.deviceMemory in MB; nothing where the browser does not say.
std::optional<int> memoryMB();

// The device's roll in landscape from its motion events, -1 (left) to 1 (right), gravity along
// the screen's width; nothing before the first event or where there is no page. Asking tells the
// page that tilt is wanted, so the browser's motion permission is asked for at the next tap.
std::optional<float> tilt();

// The level files that a web build leaves out of its first download: the page starts fetching
// them when a level is chosen. Nothing to do on the desktop, where they are on disk.
void fetchLevelData();
// How much of them is on hand, 0 to 1: 1 on the desktop, and once every file has come or the
// fetch has given up (the scene loader then names the file it misses).
float levelDataShare();

// Shows a log line on the page's console, an error as an error and the rest as information;
// false where there is no page (the desktop, node), which prints it to stderr instead. Safe
// from any thread.
bool echoLogLine(const std::string& text, bool isError);

// A file of the data folder was written whole: the page copies the folder to IndexedDB now.
// Safe from any thread.
void dataWritten();

}  // namespace engine::browser_page
