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

  private:
    bool m_quit = false;
    bool m_background = false;
    bool m_headless = true;
};

}  // namespace engine
