/*
 * Chains several watches on one part: the newest sits in the part's watcher slot, and each passes
 * events on to the one before it.
 */
#include "engine/core/part_watch.hpp"

namespace engine {

void PartWatch::watch(Part& part) {
    unwatch();
    m_part = &part;
    // Saved before setWatcher replaces it; otherwise the earlier watch would drop out of the
    // chain.
    m_next = part.watcher();
    part.setWatcher(this);
}

void PartWatch::unwatch() {
    if (m_part == nullptr) {
        return;
    }
    // The head of the chain hands the slot back to its successor, or null.
    if (m_part->watcher() == this) {
        m_part->setWatcher(m_next);
    } else {
        // Deeper in the chain: unlink from the watch that passes on to this one.
        auto* w = dynamic_cast<PartWatch*>(m_part->watcher());
        while (w != nullptr && w->m_next != this) {
            w = dynamic_cast<PartWatch*>(w->m_next);
        }
        if (w != nullptr) {
            w->m_next = m_next;
        }
    }
    m_part = nullptr;
    m_next = nullptr;
}

void PartWatch::partMoved(Part& part) {
    moved();
    if (m_next != nullptr) {
        m_next->partMoved(part);
    }
}

void PartWatch::partActivityChanged(Part& part) {
    activityChanged();
    if (m_next != nullptr) {
        m_next->partActivityChanged(part);
    }
}

}  // namespace engine
