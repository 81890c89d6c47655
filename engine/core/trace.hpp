#pragma once
// The trace: one JSON line per call the game makes on the platform. Engine code reports effects
// here; the runtime's sink stamps them with game time and frame and writes them out. Fields are
// a small value type of their own: only trace.cpp knows JSON, so the headers every behaviour
// includes stay light.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class TraceFields;

// One value of a trace field: null, a bool, a whole number, a decimal number, a text, a list of
// values or a set of named fields.
class TraceValue {
  public:
    using List = std::vector<TraceValue>;
    using Named = std::vector<std::pair<std::string, TraceValue>>;

    TraceValue() = default;
    TraceValue(std::nullptr_t) {}
    TraceValue(bool b) : m_value(b) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) TraceValue(T n) {
        if constexpr (std::is_signed_v<T>) {
            m_value = static_cast<std::int64_t>(n);
        } else {
            m_value = static_cast<std::uint64_t>(n);
        }
    }
    template <std::floating_point T>
    TraceValue(T x) : m_value(static_cast<double>(x)) {}
    TraceValue(const char* text) : m_value(std::string(text)) {}
    TraceValue(std::string text) : m_value(std::move(text)) {}
    TraceValue(std::string_view text) : m_value(std::string(text)) {}
    TraceValue(std::initializer_list<TraceValue> list) : m_value(List(list)) {}
    TraceValue(TraceFields fields);

    static TraceValue array() { return TraceValue(List{}); }
    // Appends to a list (a null value becomes one first).
    void push_back(TraceValue value);

    using Variant = std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double,
                                 std::string, List, Named>;
    const Variant& value() const { return m_value; }

  private:
    explicit TraceValue(List list) : m_value(std::move(list)) {}

    Variant m_value = nullptr;
};

// The named fields of one trace line, in the order they were first set.
class TraceFields {
  public:
    TraceFields() = default;
    TraceFields(std::initializer_list<std::pair<std::string_view, TraceValue>> fields);

    // The field of that name, added as null at the end when there is none yet.
    TraceValue& operator[](std::string_view key);
    const TraceValue::Named& items() const { return m_items; }
    TraceValue::Named& items() { return m_items; }

  private:
    TraceValue::Named m_items;
};

// The trace line of one effect, as JSON without a line break: "t", "f" and "ev" first, then the
// fields (a field of the same name replaces one of those in place).
std::string traceLine(double seconds, std::uint64_t frame, std::string_view ev,
                      const TraceFields& fields);

class TraceSink {
  public:
    virtual ~TraceSink() = default;
    virtual bool enabled() const = 0;
    // Thread-safe: the log reaches the trace from worker threads too.
    virtual void write(std::string_view ev, TraceFields fields) = 0;
};

// True when a trace is being written; callers skip building fields otherwise.
bool tracing();
void trace(std::string_view ev, TraceFields fields);

// The label of the bound field through which the current effect was reached
// (`GamePlayVorn.StartBtn`), empty when the call did not come through one.
const std::string& currentRefLabel();

// Sets the current reference label for the lifetime of this object (a full expression when it
// is a temporary), restoring the previous one afterwards.
class RefScope {
  public:
    explicit RefScope(const std::string* label);
    ~RefScope();
    RefScope(const RefScope&) = delete;
    RefScope& operator=(const RefScope&) = delete;

  private:
    const std::string* m_previous;
};

}  // namespace engine
