#include "render/event_pump.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace render {

namespace {

constexpr float kStickDeadZone = 0.15f;

float axis(SDL_GameController* pad, SDL_GameControllerAxis a) {
    return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
}

float deadZone(float v) {
    float m = std::fabs(v);
    return m < kStickDeadZone ? 0 : std::copysign((m - kStickDeadZone) / (1 - kStickDeadZone), v);
}

}  // namespace

EventPump::EventPump() {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    for (int i = 0; i < SDL_NumJoysticks() && m_pad == nullptr; ++i) {
        openGamepad(i);
    }
    for (int i = 0; i < SDL_NumSensors() && m_accelerometer == nullptr; ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            m_accelerometer = SDL_SensorOpen(i);
        }
    }
}

EventPump::~EventPump() {
    if (m_pad != nullptr) {
        SDL_GameControllerClose(m_pad);
    }
    if (m_accelerometer != nullptr) {
        SDL_SensorClose(m_accelerometer);
    }
    if (m_textInput) {
        SDL_StopTextInput();
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

void EventPump::openGamepad(int index) {
    if (m_pad == nullptr && SDL_IsGameController(index)) {
        m_pad = SDL_GameControllerOpen(index);
    }
}

bool EventPump::pump(Window& window, GameView& view, runtime::World& rt) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    window.keepLandscape();
                }
                windowEvent(e.window.event, view, rt);
                break;
            case SDL_KEYDOWN:
                keyDown(e, window, view);
                break;
            case SDL_TEXTINPUT:
                view.typeText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                mouseEvent(e, view);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                fingerEvent(e, window, view);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
                gamepadEvent(e, view);
                break;
            default:
                break;
        }
    }
    if (view.typing() != m_textInput) {
        m_textInput = view.typing();
        if (m_textInput) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    readKeys(view);
    readGamepad(view);
    return open;
}

void EventPump::keyDown(const SDL_Event& e, Window& window, GameView& view) {
    SDL_Keycode key = e.key.keysym.sym;
    if (key == SDLK_F11) {
        window.toggleFullscreen();
    } else if (view.typing()) {
        if (key == SDLK_BACKSPACE) {
            view.backspace();
        } else if (key == SDLK_RETURN || key == SDLK_ESCAPE) {
            view.stopTyping();
        }
    } else if (key == SDLK_ESCAPE && e.key.repeat == 0) {
        view.pressPause();
    }
}

void EventPump::mouseEvent(const SDL_Event& e, GameView& view) {
    // Touches reach the game as fingers; SDL's copies of them as mouse events are dropped.
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            view.pointerMove(0, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        }
        return;
    }
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
        return;
    }
    float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        view.pointerDown(0, x, y);
    } else {
        view.pointerUp(0, x, y);
    }
}

void EventPump::fingerEvent(const SDL_Event& e, Window& window, GameView& view) {
    int winW = 1, winH = 1;
    window.windowSize(winW, winH);
    int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xffff);
    float x = e.tfinger.x * static_cast<float>(winW), y = e.tfinger.y * static_cast<float>(winH);
    if (e.type == SDL_FINGERDOWN) {
        view.pointerDown(id, x, y);
    } else if (e.type == SDL_FINGERUP) {
        view.pointerUp(id, x, y);
    } else {
        view.pointerMove(id, x, y);
    }
}

void EventPump::gamepadEvent(const SDL_Event& e, GameView& view) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        openGamepad(e.cdevice.which);
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (m_pad != nullptr &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_pad)) == e.cdevice.which) {
            SDL_GameControllerClose(m_pad);
            m_pad = nullptr;
        }
    } else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START ||
               e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
        view.pressPause();
    }
}

void EventPump::windowEvent(uint8_t event, GameView& view, runtime::World& rt) {
    bool away = event == SDL_WINDOWEVENT_MINIMIZED || event == SDL_WINDOWEVENT_FOCUS_LOST;
    bool back = event == SDL_WINDOWEVENT_RESTORED || event == SDL_WINDOWEVENT_FOCUS_GAINED;
    if (event == SDL_WINDOWEVENT_MINIMIZED || back) {
        m_minimised = event == SDL_WINDOWEVENT_MINIMIZED;
    }
    if (away) {
        view.drive().releaseAll();
    }
    // Only a change reaches the game: a window that gains focus when it opens is no return
    // from the background.
    if ((away || back) && away != rt.engine().app.inBackground()) {
        rt.setBackground(away);
    }
}

void EventPump::readKeys(GameView& view) {
    if (view.typing()) {
        view.drive().setKeys(false, false, false, false, false);
        return;
    }
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    view.drive().setKeys(k[SDL_SCANCODE_UP] || k[SDL_SCANCODE_W],
                         k[SDL_SCANCODE_DOWN] || k[SDL_SCANCODE_S],
                         k[SDL_SCANCODE_LEFT] || k[SDL_SCANCODE_A],
                         k[SDL_SCANCODE_RIGHT] || k[SDL_SCANCODE_D], k[SDL_SCANCODE_SPACE]);
}

void EventPump::readGamepad(GameView& view) {
    if (m_accelerometer != nullptr) {
        float data[3] = {0, 0, 0};
        if (SDL_SensorGetData(m_accelerometer, data, 3) == 0) {
            // Held in landscape, rolling the device puts gravity on its x axis.
            view.drive().setTilt(std::clamp(data[0] / SDL_STANDARD_GRAVITY, -1.0f, 1.0f));
        }
    }
    if (m_pad == nullptr) {
        return;
    }
    float steer = deadZone(axis(m_pad, SDL_CONTROLLER_AXIS_LEFTX));
    float throttle = axis(m_pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    float brake = axis(m_pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    if (SDL_GameControllerGetButton(m_pad, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0) {
        throttle = 1;
    }
    if (SDL_GameControllerGetButton(m_pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0) {
        brake = 1;
    }
    bool handbrake = SDL_GameControllerGetButton(m_pad, SDL_CONTROLLER_BUTTON_A) != 0;
    view.drive().setGamepad(steer, throttle, brake, handbrake);
}

}  // namespace render
