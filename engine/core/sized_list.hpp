#pragma once
// A list field whose logic uses the entries 0 to N-1: the scene loader requires at least N
// entries, and a constant index at N or beyond does not compile. N is written once, with the
// field (`WC_LIST(SceneRef, objects, 16)`).

#include <cstddef>
#include <vector>

namespace engine {

// An index known when the code compiles, checked against the list's declared size then.
template <size_t N>
struct ConstantIndex {
    // Implicit, so that `list.at(3)` reads as any index does.
    consteval ConstantIndex(size_t i) : value(i) {
        if (i >= N) {
            indexBeyondTheListsDeclaredSize();
        }
    }
    size_t value;

  private:
    // Not constexpr: reaching it at compile time is the error the compiler names.
    static void indexBeyondTheListsDeclaredSize() {}
};

template <class T, size_t N>
class SizedList {
  public:
    static constexpr size_t kMinSize = N;

    // A constant index, checked against N when the code compiles.
    T& at(ConstantIndex<N> index) { return m_items.at(index.value); }
    const T& at(ConstantIndex<N> index) const { return m_items.at(index.value); }
    // A computed index, checked against the bound list when it runs.
    T& operator[](size_t index) { return m_items.at(index); }
    const T& operator[](size_t index) const { return m_items.at(index); }

    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // What the scene loader binds.
    std::vector<T>& items() { return m_items; }
    const std::vector<T>& items() const { return m_items; }

  private:
    std::vector<T> m_items;
};

}  // namespace engine
