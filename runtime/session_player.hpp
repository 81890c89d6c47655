#pragma once
// Plays a session record back: the recorded length of every frame for the frame loop, and the
// inputs that reached the game in each frame for whoever stands in for the devices.

#include <vector>

#include "runtime/frame_loop.hpp"
#include "runtime/session_record.hpp"

namespace runtime {

class SessionPlayer : public FrameLengths {
  public:
    explicit SessionPlayer(SessionRecord record) : m_record(std::move(record)) {}

    const SessionRecord& record() const { return m_record; }
    uint64_t frames() const { return m_record.frames.size(); }
    // Past the last frame: the record's trailing inputs, then nothing.
    const std::vector<SessionInput>& inputsOf(uint64_t frame) const;
    engine::Micros lengthOf(uint64_t frame) const override;

  private:
    SessionRecord m_record;
    std::vector<SessionInput> m_none;
};

}  // namespace runtime
