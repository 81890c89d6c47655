#pragma once
// What one run shares across scenes: the level index, the control scheme, the memory size the
// first view-distance behaviour recorded, and the one-of-a-kind behaviours that others look up
// (the gameplay controller, the ads manager). The Engine owns it, so a new run starts from a
// fresh one. The design's static names (`LevelSelection.Level_No`, `GamePlayVorn.instance`,
// `camfar.ram`) are views of it: SessionValue and SessionSingleton below.

#include <map>
#include <typeindex>

#include "engine/control_scheme.hpp"

namespace engine {

class Behaviour;

class Session {
  public:
    int levelIndex = 0;
    ControlScheme controlScheme = ControlScheme::TouchButtons;
    int recordedMemoryMB = 0;

    // The behaviour registered under T, or null.
    template <class T>
    T* registered() const {
        auto it = m_registered.find(std::type_index(typeid(T)));
        return it != m_registered.end() ? static_cast<T*>(it->second) : nullptr;
    }
    // Registers `behaviour` under T; null clears the registration.
    template <class T>
    void setRegistered(T* behaviour) {
        if (behaviour == nullptr) {
            m_registered.erase(std::type_index(typeid(T)));
        } else {
            m_registered[std::type_index(typeid(T))] = behaviour;
        }
    }

  private:
    std::map<std::type_index, Behaviour*> m_registered;
};

// The running Engine's session; throws std::logic_error when no engine runs.
Session& session();
// The running Engine's session, or null when none runs (a behaviour destroyed after its run).
Session* sessionIfAny();

// A design-named static integer that lives in the session: reads and writes go to the running
// Engine's session, so nothing needs resetting between runs.
template <int Session::*Member>
class SessionValue {
  public:
    operator int() const { return session().*Member; }
    SessionValue& operator=(int value) {
        session().*Member = value;
        return *this;
    }
    SessionValue& operator++() {
        ++(session().*Member);
        return *this;
    }
};

// A design-named static singleton reference that lives in the session. Assigning null (or a
// destroyed behaviour clearing itself after its run has ended) is harmless.
template <class T>
class SessionSingleton {
  public:
    operator T*() const {
        Session* s = sessionIfAny();
        return s != nullptr ? s->registered<T>() : nullptr;
    }
    T* operator->() const { return static_cast<T*>(*this); }
    SessionSingleton& operator=(T* behaviour) {
        if (Session* s = sessionIfAny()) {
            s->setRegistered<T>(behaviour);
        }
        return *this;
    }
};

}  // namespace engine
