#pragma once
// A back end's watch on one part. A part has one watcher, but a static box is both scenery and
// a trigger shape (and drawn, too): each watch passes what it hears on to the watch that was
// there before it, so that any number can share a part and leave in any order.

#include "engine/core/part.hpp"

namespace engine {

class PartWatch : public PartWatcher {
  public:
    PartWatch() = default;
    virtual ~PartWatch() = default;
    PartWatch(const PartWatch&) = delete;
    PartWatch& operator=(const PartWatch&) = delete;

    // Starts watching `part`; a watch already on it keeps hearing everything.
    void watch(Part& part);
    // Stops watching, while the part still exists.
    void unwatch();
    bool watching() const { return m_part != nullptr; }

  protected:
    virtual void moved() {}
    virtual void activityChanged() {}

  private:
    void partMoved(Part& part) final;
    void partActivityChanged(Part& part) final;

    Part* m_part = nullptr;
    PartWatcher* m_next = nullptr;
};

}  // namespace engine
