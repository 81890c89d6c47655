#pragma once
// The game's window: SDL2 with an OpenGL ES 3.0 context, resizable, F11 for full screen.

#include <memory>
#include <string>

struct SDL_Window;

namespace render {

struct WindowOptions {
    std::string title = "Wild Cargo";
    int width = 1280;
    int height = 720;
    bool vsync = true;
};

class Window {
  public:
    // Opens the window, or returns null with `error` saying why (no display, no GL ES 3).
    // `allowOffscreen` accepts SDL's display-less driver, whose frames only screenshots see.
    static std::unique_ptr<Window> open(const WindowOptions& options, bool allowOffscreen,
                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return m_window; }
    void drawableSize(int& width, int& height) const;
    // Window size in screen coordinates, which pointer events use.
    void windowSize(int& width, int& height) const;
    void toggleFullscreen();
    // A window taller than wide takes the same size turned to landscape.
    void keepLandscape();
    // Whether the swap now waits for the display's refresh.
    bool setVsync(bool on);
    bool vsync() const { return m_vsync; }
    // The display's refresh rate in Hz, 0 when unknown.
    int refreshRate() const;
    void swap();
    bool offscreen() const { return m_offscreen; }

  private:
    Window() = default;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_vsync = false;
    bool m_offscreen = false;
};

}  // namespace render
