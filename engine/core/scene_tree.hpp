#pragma once
// The objects of the running scene and of those kept across loads, with the indexes that let a
// frame cost what changes in it: objects by path and by tag, parts by kind (all of them, and
// those whose object is active), behaviours in start order, and the queue of objects to
// destroy. Objects report activation, tag and destruction changes to their tree as they happen;
// nothing here walks the whole tree except adopting and releasing a scene.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {

// The parts of one kind in tree order, seen as T.
template <class T>
class PartView {
  public:
    explicit PartView(const std::vector<Part*>& parts) : m_parts(&parts) {}
    struct Iterator {
        std::vector<Part*>::const_iterator at;
        T* operator*() const { return static_cast<T*>(*at); }
        Iterator& operator++() {
            ++at;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at != other.at; }
    };
    Iterator begin() const { return {m_parts->begin()}; }
    Iterator end() const { return {m_parts->end()}; }
    size_t size() const { return m_parts->size(); }
    bool empty() const { return m_parts->empty(); }
    T* front() const { return static_cast<T*>(m_parts->front()); }

  private:
    const std::vector<Part*>* m_parts;
};

// Objects must be released before they are freed; a tree that goes first lets go of those
// still indexed.
class SceneTree {
  public:
    SceneTree() = default;
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    // Indexes `root` and its descendants. Scene objects come first in tree order, survivors
    // after them; behaviours start survivors first.
    void adopt(Object& root, TreeDomain domain);
    // Drops these roots and their descendants from every index (they are about to be
    // destroyed); linear in their number and the size of the indexes, however many there are.
    void release(const std::vector<Object*>& roots);
    // Moves an adopted scene root to the survivors.
    void keep(Object& root);

    // Objects by path from their root: the scene's first, then the survivors'.
    Object* find(std::string_view path) const;
    // The first object in tree order with that tag (and active, if asked).
    Object* findByTag(const std::string& tag, bool activeOnly = true) const;

    // Every part of exactly kind T, and those whose object is active in the hierarchy.
    template <class T>
    PartView<T> all() {
        return PartView<T>(kindList(typeid(T)).allParts());
    }
    template <class T>
    PartView<T> active() {
        return PartView<T>(kindList(typeid(T)).activeParts());
    }

    // Behaviours in start order: all, and those whose object is active in the hierarchy.
    using BehaviourSet = std::set<Behaviour*, bool (*)(const Behaviour*, const Behaviour*)>;
    const BehaviourSet& behaviours() const { return m_behaviours; }
    const BehaviourSet& activeBehaviours() const { return m_activeBehaviours; }
    // The first behaviour of that class in start order, scene before survivors.
    Behaviour* findBehaviour(const std::string& className) const;
    // Start order: survivors in the order they joined, then the scene by `order` and load order.
    static bool startsBefore(const Behaviour* a, const Behaviour* b);

    // Counts the times behaviours changed places in the start order (an object joining the
    // survivors), so that a pass over them can notice.
    uint64_t reorders() const { return m_reorders; }

    // Objects whose destruction was requested, topmost only, survivors first, in tree order.
    // Empties the queue.
    std::vector<Object*> takeDestroyQueue();
    bool destroyPending() const { return !m_destroyQueue.empty(); }

    // Called by Object.
    void activityChanged(Object& obj);
    void partAdded(Part& part);
    void tagChanged(Object& obj, const std::string& previous);
    void destroyRequested(Object& obj) { m_destroyQueue.push_back(&obj); }

  private:
    // One kind's parts, kept sorted by tree order; removals of deactivated parts are applied
    // when the list is next read, so a flicker of activation costs no reshuffle.
    class KindList {
      public:
        void add(Part& part);
        void activate(Part& part);
        void deactivate(Part& part);
        // Drops the parts whose objects have left `tree`.
        void remove(const SceneTree* tree);
        void resort();
        const std::vector<Part*>& allParts();
        const std::vector<Part*>& activeParts();

      private:
        std::vector<Part*> m_all;
        std::vector<Part*> m_active;
        bool m_allUnsorted = false;
        bool m_activeDirty = false;
    };

    KindList& kindList(std::type_index kind) { return m_kinds[kind]; }
    void adoptObject(Object& obj, std::string& path, TreeDomain domain);
    static size_t countObjects(const Object& root);
    void collect(Object& root, std::vector<Object*>& out) const;
    void dropFromIndexes(const std::vector<Object*>& objects);
    void insertTagged(Object& obj);
    void insertBehaviour(Behaviour& b);
    BehaviourSet& classSet(const std::string& className);
    static bool treeBefore(const Object* a, const Object* b);
    static bool partBefore(const Part* a, const Part* b);

    uint64_t m_nextSeq = 1;
    uint64_t m_reorders = 0;
    std::unordered_map<std::string, Object*> m_scenePaths;
    std::unordered_map<std::string, Object*> m_survivorPaths;
    std::unordered_map<std::string, std::vector<Object*>> m_tags;
    std::unordered_map<std::type_index, KindList> m_kinds;
    BehaviourSet m_behaviours{&SceneTree::startsBefore};
    BehaviourSet m_activeBehaviours{&SceneTree::startsBefore};
    std::unordered_map<std::string, BehaviourSet> m_byClass;
    std::vector<Object*> m_destroyQueue;
};

}  // namespace engine
