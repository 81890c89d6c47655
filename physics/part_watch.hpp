#pragma once
// A physics mirror's watch on one part. A part has one watcher, but a static box is both
// scenery and a trigger shape: each watch passes what it hears on to the watch that was there
// before it, so that any number can share a part and leave in any order.

#include "engine/part.hpp"

namespace physics {

class PartWatch : public engine::PartWatcher {
  public:
    PartWatch() = default;
    virtual ~PartWatch() = default;
    PartWatch(const PartWatch&) = delete;
    PartWatch& operator=(const PartWatch&) = delete;

    // Starts watching `part`; a watch already on it keeps hearing everything.
    void watch(engine::Part& part);
    // Stops watching, while the part still exists.
    void unwatch();
    bool watching() const { return m_part != nullptr; }

  protected:
    virtual void moved() {}
    virtual void activityChanged() {}

  private:
    void partMoved(engine::Part& part) final;
    void partActivityChanged(engine::Part& part) final;

    engine::Part* m_part = nullptr;
    engine::PartWatcher* m_next = nullptr;
};

}  // namespace physics
