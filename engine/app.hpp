#pragma once
// The application's lifecycle as behaviours see it: background and foreground, outbound links
// and quitting.

#include <functional>
#include <string>

namespace engine {

class App {
  public:
    // Opens an http or https address in the system browser; anything else is refused with an
    // error-log line. Headless runs only trace it.
    void openURL(const std::string& url);
    void quit();
    bool quitRequested() const { return m_quit; }

    bool inBackground() const { return m_background; }
    void setInBackground(bool background) { m_background = background; }

    void setHeadless(bool headless) { m_headless = headless; }

    static bool isWebAddress(const std::string& url);

    // Starts `program` (looked up on PATH) with one argument, no shell; the child is reaped
    // when it ends. Returns its process id, or -1 when it could not be started.
    static int spawnReaped(const std::string& program, const std::string& argument);

  private:
    bool m_quit = false;
    bool m_background = false;
    bool m_headless = true;
};

}  // namespace engine
