#pragma once
// The trace: one JSON line per call the game makes on the platform. Engine code reports effects
// here; the runtime's sink stamps them with game time and frame and writes them out.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

using TraceFields = nlohmann::ordered_json;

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
