#pragma once
// A part is a typed component of an object: a light, an audio source, a behaviour.

#include <string>

namespace engine {

class Object;
struct ClassInfo;

class Part {
  public:
    virtual ~Part() = default;
    Part() = default;
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    Object& object() const { return *m_object; }
    const ClassInfo* classInfo() const { return m_classInfo; }
    const std::string& kind() const;

    bool enabled() const { return m_enabled; }
    // Traced as `enable` for parts that have a trace name.
    void setEnabled(bool on);
    // Sets the flag without a trace line or notification: scene loading only.
    void setEnabledSilently(bool on) { m_enabled = on; }

    // The `part` value of this part's `enable` trace lines; null for parts never traced.
    virtual const char* traceName() const { return nullptr; }

  protected:
    // Called after the enabled flag changed.
    virtual void onEnabledChanged() {}

  private:
    friend class Object;
    Object* m_object = nullptr;
    const ClassInfo* m_classInfo = nullptr;
    bool m_enabled = true;
};

}  // namespace engine
