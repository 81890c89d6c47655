#pragma once
// The application's lifecycle as behaviours see it: background and foreground, outbound links,
// the clipboard and quitting.

#include <functional>
#include <string>

namespace engine {

class App {
  public:
    // Hands an address to the system's browser. The desktop's starts xdg-open with the address
    // as its one argument (no shell); a web build sets one that calls window.open.
    using LinkOpener = std::function<void(const std::string& url)>;
    // Puts text on the system clipboard; the window sets SDL's.
    using ClipboardWriter = std::function<void(const std::string& text)>;

    App();

    // Opens an https address in the system browser; anything else is refused with an error-log
    // line. Headless runs only trace it. Every address accepted is counted and kept, so that
    // the screen can show it where no browser opens.
    void openURL(const std::string& url);
    int linksOpened() const { return m_linksOpened; }
    const std::string& lastLink() const { return m_lastLink; }
    void setLinkOpener(LinkOpener opener) { m_opener = std::move(opener); }

    // Traced; headless runs and a window without a clipboard copy nothing.
    void copyToClipboard(const std::string& text);
    void setClipboardWriter(ClipboardWriter writer) { m_clipboard = std::move(writer); }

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
    int m_linksOpened = 0;
    std::string m_lastLink;
    LinkOpener m_opener;
    ClipboardWriter m_clipboard;
};

}  // namespace engine
