/*
 * Keeps the indexes in step as objects are adopted, kept, retagged, switched on or off and
 * released. Adoption numbers objects and parts from one rising counter, and that number, after the
 * domain, decides tree order; behaviours sort by start order instead. Part lists are sorted when
 * read, but behaviour sets are ordered on insertion, so what their comparison reads may change
 * only while a behaviour is out of them. Release clears the objects' tree pointers first, then
 * sweeps out entries that no longer point back here, so the objects must still exist at that
 * point.
 */
#include "engine/core/scene_tree.hpp"

#include <algorithm>

namespace engine {

namespace {

// Scene is 0 and survivor 1, which puts the scene first in tree order; start order uses 1 minus
// this to put survivors first.
int domainRank(const Object& obj) {
    return obj.domain() == TreeDomain::Scene ? 0 : 1;
}

template <class T>
void addOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

}  // namespace

// ---- one kind's parts ----------------------------------------------------------------------

bool SceneTree::partBefore(const Part* a, const Part* b) {
    int da = domainRank(a->object());
    int db = domainRank(b->object());
    return da != db ? da < db : a->m_treeSeq < b->m_treeSeq;
}

void SceneTree::KindList::add(Part& part) {
    // Numbers rise, so appending usually keeps the order. A scene part added after a survivor's
    // part does not, as its domain ranks lower, and the list is then sorted on the next read.
    if (!m_all.empty() && !partBefore(m_all.back(), &part)) {
        m_allUnsorted = true;
    }
    m_all.push_back(&part);
    if (part.object().activeInHierarchy()) {
        activate(part);
    }
}

void SceneTree::KindList::activate(Part& part) {
    // A part marked Leaving is still in m_active, so it is only marked Yes again. Off and on
    // between two reads goes Yes, Leaving, Yes with a single entry; pushing here would list it
    // twice.
    if (part.m_activeListed == Part::Listed::No) {
        m_active.push_back(&part);
    }
    part.m_activeListed = Part::Listed::Yes;
    m_activeDirty = true;
}

void SceneTree::KindList::deactivate(Part& part) {
    if (part.m_activeListed == Part::Listed::Yes) {
        part.m_activeListed = Part::Listed::Leaving;
        m_activeDirty = true;
    }
}

void SceneTree::KindList::remove(const SceneTree* tree) {
    // Reads through the part to its object, so both must be alive and the object's tree pointer
    // already cleared.
    auto gone = [tree](const Part* p) { return p->object().m_tree != tree; };
    std::erase_if(m_all, gone);
    std::erase_if(m_active, [&](Part* p) {
        if (!gone(p)) {
            return false;
        }
        // Reset so that a later adoption lists the part again; left at Yes, activate would skip
        // the push.
        p->m_activeListed = Part::Listed::No;
        return true;
    });
}

void SceneTree::KindList::resort() {
    m_allUnsorted = true;
    m_activeDirty = true;
}

const std::vector<Part*>& SceneTree::KindList::allParts() {
    if (m_allUnsorted) {
        std::sort(m_all.begin(), m_all.end(), &SceneTree::partBefore);
        m_allUnsorted = false;
    }
    return m_all;
}

const std::vector<Part*>& SceneTree::KindList::activeParts() {
    if (m_activeDirty) {
        // Leaving entries go before the sort, and their mark returns to No so that the next
        // activation pushes them again. The returned reference is to the live vector, so a later
        // activation can invalidate iterators into it.
        std::erase_if(m_active, [](Part* p) {
            if (p->m_activeListed != Part::Listed::Leaving) {
                return false;
            }
            p->m_activeListed = Part::Listed::No;
            return true;
        });
        std::sort(m_active.begin(), m_active.end(), &SceneTree::partBefore);
        m_activeDirty = false;
    }
    return m_active;
}

// ---- orders --------------------------------------------------------------------------------

bool SceneTree::treeBefore(const Object* a, const Object* b) {
    int da = domainRank(*a);
    int db = domainRank(*b);
    return da != db ? da < db : a->m_treeSeq < b->m_treeSeq;
}

bool SceneTree::startsBefore(const Behaviour* a, const Behaviour* b) {
    // Survivors start first, in the order they joined; then the scene, by explicit order.
    int da = 1 - domainRank(a->object());
    int db = 1 - domainRank(b->object());
    if (da != db) {
        return da < db;
    }
    // Explicit order counts within the scene only. Scene behaviours with startOrder 5 and -1 run
    // -1 first, but a survivor with 10 precedes both. Equal orders fall back to the unique
    // sequence number, so the sets never take two behaviours for the same one.
    if (da == 1 && a->startOrder != b->startOrder) {
        return a->startOrder < b->startOrder;
    }
    return static_cast<const Part*>(a)->m_treeSeq < static_cast<const Part*>(b)->m_treeSeq;
}

// ---- adopting and releasing ----------------------------------------------------------------

SceneTree::~SceneTree() {
    // Every indexed object is in exactly one tag's list.
    for (auto& [tag, objects] : m_tags) {
        for (Object* obj : objects) {
            obj->m_tree = nullptr;
        }
    }
}

void SceneTree::adopt(Object& root, TreeDomain domain) {
    auto& paths = domain == TreeDomain::Scene ? m_scenePaths : m_survivorPaths;
    // Room for the whole subtree up front, so the map does not rehash while it is filled.
    paths.reserve(paths.size() + countObjects(root));
    std::string path = root.path();
    adoptObject(root, path, domain);
}

size_t SceneTree::countObjects(const Object& root) {
    size_t count = 1;
    for (const auto& child : root.children()) {
        count += countObjects(*child);
    }
    return count;
}

// `path` is this object's path on entry and again on return; children extend it in place.
void SceneTree::adoptObject(Object& obj, std::string& path, TreeDomain domain) {
    obj.m_tree = this;
    obj.m_domain = domain;
    // Numbers run parent before child, with an object's parts in between: in a fresh tree a root
    // with one part and one child gets 1, its part 2 and the child 3. Domain and number must be
    // set before insertTagged, which sorts by them.
    obj.m_treeSeq = m_nextSeq++;
    auto& paths = domain == TreeDomain::Scene ? m_scenePaths : m_survivorPaths;
    paths.emplace(path, &obj);  // the first of same-named siblings keeps the path
    insertTagged(obj);
    for (const auto& part : obj.parts()) {
        partAdded(*part);
    }
    // A request made before adoption had no tree to report to, so it is queued now.
    if (obj.m_destroyRequested) {
        m_destroyQueue.push_back(&obj);
    }
    // For "Canvas" the length is 6: a child makes it "Canvas/pausepnl", and the resize cuts it
    // back to "Canvas" for the next sibling.
    const size_t length = path.size();
    for (const auto& child : obj.children()) {
        path += '/';
        path += child->name();
        adoptObject(*child, path, domain);
        path.resize(length);
    }
}

void SceneTree::partAdded(Part& part) {
    // Numbered first, since both the kind list and the behaviour sets compare by it. The list is
    // chosen by the part's dynamic type, so a derived part is not found under its base.
    part.m_treeSeq = m_nextSeq++;
    kindList(typeid(part)).add(part);
    if (auto* b = dynamic_cast<Behaviour*>(&part)) {
        insertBehaviour(*b);
    }
}

void SceneTree::insertBehaviour(Behaviour& b) {
    m_behaviours.insert(&b);
    classSet(b.kind()).insert(&b);
    if (b.object().activeInHierarchy()) {
        m_activeBehaviours.insert(&b);
    }
}

SceneTree::BehaviourSet& SceneTree::classSet(const std::string& className) {
    // The set needs its comparison function when it is made; operator[] would create one with a
    // null function pointer.
    return m_byClass.try_emplace(className, &SceneTree::startsBefore).first->second;
}

void SceneTree::insertTagged(Object& obj) {
    auto& list = m_tags[obj.tag()];
    list.insert(std::upper_bound(list.begin(), list.end(), &obj, &SceneTree::treeBefore), &obj);
}

void SceneTree::collect(Object& root, std::vector<Object*>& out) const {
    out.push_back(&root);
    for (const auto& child : root.children()) {
        collect(*child, out);
    }
}

void SceneTree::release(const std::vector<Object*>& roots) {
    std::vector<Object*> objects;
    for (Object* root : roots) {
        // Roots indexed elsewhere, or already released, are skipped. A root nested under another
        // is collected twice, which does no harm: clearing the pointer again changes nothing and
        // addOnce drops repeats.
        if (root->m_tree == this) {
            collect(*root, objects);
        }
    }
    if (objects.empty()) {
        return;
    }
    // Released objects are told apart by their tree, cleared here; each index is then swept
    // once, without a lookup per entry.
    for (Object* obj : objects) {
        obj->m_tree = nullptr;
    }
    dropFromIndexes(objects);
}

void SceneTree::dropFromIndexes(const std::vector<Object*>& objects) {
    // Pointers to map values stay valid even if kindList or classSet adds an entry and the map
    // rehashes.
    std::vector<KindList*> kinds;
    std::vector<BehaviourSet*> classes;
    bool behaviours = false;
    for (Object* obj : objects) {
        for (const auto& part : obj->parts()) {
            const Part& kind = *part;
            addOnce(kinds, &kindList(typeid(kind)));
            if (auto* b = dynamic_cast<Behaviour*>(part.get())) {
                addOnce(classes, &classSet(b->kind()));
                behaviours = true;
            }
        }
    }
    auto goneObject = [this](const Object* o) { return o->m_tree != this; };
    auto goneBehaviour = [this](const Behaviour* b) { return b->object().m_tree != this; };
    if (behaviours) {
        std::erase_if(m_behaviours, goneBehaviour);
        std::erase_if(m_activeBehaviours, goneBehaviour);
        for (BehaviourSet* set : classes) {
            std::erase_if(*set, goneBehaviour);
        }
    }
    for (KindList* list : kinds) {
        list->remove(this);
    }
    for (auto* paths : {&m_scenePaths, &m_survivorPaths}) {
        std::erase_if(*paths, [&](const auto& entry) { return goneObject(entry.second); });
    }
    // Emptied lists stay in the map, so lookups must cope with a tag that has no objects.
    for (auto& [tag, list] : m_tags) {
        std::erase_if(list, goneObject);
    }
    std::erase_if(m_destroyQueue, goneObject);
}

void SceneTree::keep(Object& root) {
    if (root.m_tree != this || root.m_domain == TreeDomain::Survivor) {
        return;
    }
    std::vector<Object*> objects;
    collect(root, objects);
    // Behaviours join the survivors in the order they started in the scene.
    std::vector<Behaviour*> behaviours;
    for (Object* obj : objects) {
        for (const auto& part : obj->parts()) {
            if (auto* b = dynamic_cast<Behaviour*>(part.get())) {
                behaviours.push_back(b);
            }
        }
    }
    // Sorted while the old domains and numbers still hold. With orders 5 and -1, the -1 behaviour
    // comes first and gets the lower new number below, so it stays ahead although survivors ignore
    // startOrder.
    std::sort(behaviours.begin(), behaviours.end(), &SceneTree::startsBefore);
    ++m_reorders;
    // Erasing finds an entry by comparison, so it has to happen before the domain or number
    // changes; afterwards the search could miss it.
    for (Behaviour* b : behaviours) {
        m_behaviours.erase(b);
        m_activeBehaviours.erase(b);
        classSet(b->kind()).erase(b);
    }
    for (Object* obj : objects) {
        auto it = m_scenePaths.find(obj->path());
        // With same-named siblings the path may belong to another object, whose entry must stay.
        if (it != m_scenePaths.end() && it->second == obj) {
            m_scenePaths.erase(it);
            m_survivorPaths.emplace(obj->path(), obj);
        }
        obj->m_domain = TreeDomain::Survivor;
        obj->m_treeSeq = m_nextSeq++;
        for (const auto& part : obj->parts()) {
            // Behaviours are left out here and numbered below in their start order, not in tree
            // order.
            if (dynamic_cast<Behaviour*>(part.get()) == nullptr) {
                part->m_treeSeq = m_nextSeq++;
            }
        }
    }
    for (Behaviour* b : behaviours) {
        static_cast<Part*>(b)->m_treeSeq = m_nextSeq++;
        insertBehaviour(*b);
    }
    // The same objects remain under each tag, but their new domain and numbers move them behind
    // the scene's.
    for (auto& [tag, list] : m_tags) {
        std::sort(list.begin(), list.end(), &SceneTree::treeBefore);
    }
    for (auto& [kind, list] : m_kinds) {
        list.resort();
    }
}

// ---- changes reported by objects -----------------------------------------------------------

void SceneTree::activityChanged(Object& obj) {
    // The object's flag must already hold its new value. Repeated calls are harmless: inserting a
    // present behaviour or erasing an absent one does nothing.
    bool on = obj.activeInHierarchy();
    for (const auto& part : obj.parts()) {
        const Part& kind = *part;
        KindList& list = kindList(typeid(kind));
        if (on) {
            list.activate(*part);
        } else {
            list.deactivate(*part);
        }
        if (auto* b = dynamic_cast<Behaviour*>(part.get())) {
            if (on) {
                m_activeBehaviours.insert(b);
            } else {
                m_activeBehaviours.erase(b);
            }
        }
    }
}

void SceneTree::tagChanged(Object& obj, const std::string& previous) {
    // The object already carries its new tag, so the old list can be found only through
    // `previous`.
    auto it = m_tags.find(previous);
    if (it != m_tags.end()) {
        std::erase(it->second, &obj);
    }
    insertTagged(obj);
}

// ---- lookups -------------------------------------------------------------------------------

Object* SceneTree::find(std::string_view path) const {
    std::string key(path);
    auto it = m_scenePaths.find(key);
    if (it != m_scenePaths.end()) {
        return it->second;
    }
    it = m_survivorPaths.find(key);
    return it != m_survivorPaths.end() ? it->second : nullptr;
}

Object* SceneTree::findByTag(const std::string& tag, bool activeOnly) const {
    auto it = m_tags.find(tag);
    if (it == m_tags.end()) {
        return nullptr;
    }
    for (Object* obj : it->second) {
        if (!activeOnly || obj->activeInHierarchy()) {
            return obj;
        }
    }
    return nullptr;
}

Behaviour* SceneTree::findBehaviour(const std::string& className) const {
    auto it = m_byClass.find(className);
    if (it == m_byClass.end() || it->second.empty()) {
        return nullptr;
    }
    // The set starts with survivors, so they are passed over until a scene behaviour turns up. If
    // there is none, the first survivor is returned; the empty check above keeps that dereference
    // valid.
    for (Behaviour* b : it->second) {
        if (b->object().domain() == TreeDomain::Scene) {
            return b;
        }
    }
    return *it->second.begin();
}

std::vector<Object*> SceneTree::takeDestroyQueue() {
    std::vector<Object*> doomed;
    for (Object* obj : m_destroyQueue) {
        bool underDoomed = false;
        // An object below another doomed one is left out, however many levels lie between them,
        // since its ancestor stands for the whole subtree.
        for (const Object* o = obj->parent(); o != nullptr && !underDoomed; o = o->parent()) {
            underDoomed = o->destroyRequested();
        }
        if (!underDoomed && obj->m_tree == this) {
            doomed.push_back(obj);
        }
    }
    m_destroyQueue.clear();
    // Survivors first, then the scene, each in tree order.
    std::sort(doomed.begin(), doomed.end(), [](const Object* a, const Object* b) {
        // A survivor numbered 40 gives (0, 40) and precedes a scene object numbered 7 with (1, 7).
        // Numbers are unique, so an object queued twice ends up side by side and unique removes
        // the repeat.
        return std::pair(1 - domainRank(*a), a->m_treeSeq) <
               std::pair(1 - domainRank(*b), b->m_treeSeq);
    });
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    return doomed;
}

}  // namespace engine
