/*
 * Serves recorded frames by index, with defined answers for indexes past the last one.
 */
#include "runtime/session_player.hpp"

namespace runtime {

const std::vector<SessionInput>& SessionPlayer::inputsOf(uint64_t frame) const {
    if (frame < m_record.frames.size()) {
        return m_record.frames[frame].inputs;
    }
    return frame == m_record.frames.size() ? m_record.trailing : m_none;
}

engine::Micros SessionPlayer::lengthOf(uint64_t frame) const {
    // The parser accepts no length below 1, so 0 stands out as no frame.
    return frame < m_record.frames.size() ? m_record.frames[frame].length : 0;
}

}  // namespace runtime
