/*
 * Drains SDL's event queue once per call and hands what it finds to the player input, then samples
 * the devices that are polled: the gamepad's axes and held buttons, and the tilt. Held keys take
 * another way, through SDL's own key array, which the input is given for as long as the pump
 * lives. At most one gamepad and one accelerometer are open at a time. Going to the background
 * lets go of the driving input and tells the game when that is a change.
 */
#include "render/input/event_pump.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/parts/vehicle_controller.hpp"
#include "engine/services/browser_page.hpp"
#include "render/input/pointer_events.hpp"

namespace render {

namespace {

constexpr float kStickDeadZone = 0.15f;

float axis(SDL_GameController* pad, SDL_GameControllerAxis a) {
    // SDL's axes run from -32768 to 32767, so a stick fully left gives slightly less than -1;
    // setGamepad() clamps it.
    return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
}

float deadZone(float v) {
    float m = std::fabs(v);
    // The range beyond the dead zone is stretched back to 0..1, so steering starts gently: 0.15
    // gives 0, 0.575 gives 0.5 and 1 gives 1.
    return m < kStickDeadZone ? 0 : std::copysign((m - kStickDeadZone) / (1 - kStickDeadZone), v);
}

}  // namespace

EventPump::EventPump(PlayerInput& input) : m_input(input) {
    // SDL keeps this array current as events are pumped; the input reads it every frame.
    m_input.setKeyboard(SDL_GetKeyboardState(nullptr));
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    // Goes on until a device opens as a gamepad; joysticks SDL has no controller mapping for are
    // passed over.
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
    // The devices are closed before their subsystems shut down.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    // Takes back the pointer to SDL's key array, so the input does not read it after the pump is
    // gone.
    m_input.setKeyboard(nullptr);
}

void EventPump::openGamepad(int index) {
    // While a gamepad is open, others are ignored, including the added event SDL may send for the
    // one opened at start.
    if (m_pad == nullptr && SDL_IsGameController(index)) {
        m_pad = SDL_GameControllerOpen(index);
    }
}

bool EventPump::pump(Window& window, runtime::World& rt) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                // The loop still empties the queue after a quit; the result is returned at the
                // end.
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    window.keepLandscape();
                }
                windowEvent(e.window.event, rt);
                break;
            case SDL_KEYDOWN:
                keyDown(e, window);
                break;
            case SDL_TEXTINPUT:
                m_input.typeText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // SDL gives finger positions as fractions of the window, so its size is needed to
                // turn them into the mouse's units.
                int width = 1, height = 1;
                window.windowSize(width, height);
                feedPointerEvent(e, width, height, m_input);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
                gamepadEvent(e);
                break;
            default:
                break;
        }
    }
    // Checked after the events, as one of them may have moved the focus into or out of a field.
    // SDL is told only of a change; on phones this shows or hides the on-screen keyboard.
    if (m_input.typing() != m_textInput) {
        m_textInput = m_input.typing();
        if (m_textInput) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    // Comes after the events, so a gamepad unplugged in this batch is already closed and is not
    // read.
    readGamepad();
    return open;
}

void EventPump::keyDown(const SDL_Event& e, Window& window) {
    if (e.key.keysym.sym == SDLK_F11) {
        window.toggleFullscreen();
    } else {
        // Passes the scancode, a key's physical place, so WASD keeps its shape on other keyboard
        // layouts.
        m_input.keyDown(e.key.keysym.scancode, e.key.repeat != 0);
    }
}

void EventPump::gamepadEvent(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // In an added event `which` is a device index, as opening needs; in a removed event it is
        // an instance id, hence the different comparison below.
        openGamepad(e.cdevice.which);
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (m_pad != nullptr &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_pad)) == e.cdevice.which) {
            SDL_GameControllerClose(m_pad);
            m_pad = nullptr;
        }
    } else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
        m_input.pressPause();
    } else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
        m_input.pressBack();
    }
}

void EventPump::windowEvent(uint8_t event, runtime::World& rt) {
    // A browser's tab that is switched away from is hidden, and shown when it comes back.
    bool away = event == SDL_WINDOWEVENT_MINIMIZED || event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event == SDL_WINDOWEVENT_HIDDEN;
    bool back = event == SDL_WINDOWEVENT_RESTORED || event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                event == SDL_WINDOWEVENT_SHOWN;
    // Losing focus or being hidden leaves the flag as it was: a window behind another is away but
    // not minimised.
    if (event == SDL_WINDOWEVENT_MINIMIZED || back) {
        m_minimised = event == SDL_WINDOWEVENT_MINIMIZED;
    }
    if (away) {
        // The key or finger may be lifted while another window has the focus, and that event might
        // never arrive here.
        m_input.drive().releaseAll();
    }
    // Only a change reaches the game: a window that gains focus when it opens is no return
    // from the background.
    if ((away || back) && away != rt.engine().app.inBackground()) {
        m_input.setBackground(rt, away);
    }
}

void EventPump::readGamepad() {
    if (m_accelerometer != nullptr) {
        float data[3] = {0, 0, 0};
        // A failed read keeps the last tilt. Dividing by gravity gives the sine of the roll: 30
        // degrees reads about 4.9 m/s², so 0.5. A shake beyond 1 g is clamped.
        if (SDL_SensorGetData(m_accelerometer, data, 3) == 0) {
            // Held in landscape, rolling the device puts gravity on its x axis.
            m_input.drive().setTilt(std::clamp(data[0] / SDL_STANDARD_GRAVITY, -1.0f, 1.0f));
        }
    } else if (engine::VehicleController::controlScheme() == engine::ControlScheme::Tilt) {
        // A browser has no sensor for SDL: the page reads the device's motion events.
        if (std::optional<float> tilt = engine::browser_page::tilt()) {
            m_input.drive().setTilt(std::clamp(*tilt, -1.0f, 1.0f));
        }
    }
    // Tilt is read before this return because it does not depend on a gamepad.
    if (m_pad == nullptr) {
        return;
    }
    // Only the stick gets a dead zone; the triggers are used as they read.
    float steer = deadZone(axis(m_pad, SDL_CONTROLLER_AXIS_LEFTX));
    float throttle = axis(m_pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    float brake = axis(m_pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    // The D-pad works as a full pedal press and overrides a half-pulled trigger.
    if (SDL_GameControllerGetButton(m_pad, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0) {
        throttle = 1;
    }
    if (SDL_GameControllerGetButton(m_pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0) {
        brake = 1;
    }
    bool handbrake = SDL_GameControllerGetButton(m_pad, SDL_CONTROLLER_BUTTON_A) != 0;
    m_input.drive().setGamepad(steer, throttle, brake, handbrake);
}

}  // namespace render
