/*
 * Turns a recorded session into a text run script that a headless run can play back. It first
 * checks that the frames follow the recorded fixed rate, then walks them with a running clock and
 * passes each input to a ScriptWriter, which writes timed commands and remembers which keys are
 * down. Input that a script can't hold is noted and counted on the way. The text is gathered in
 * memory and written at the end, so a refused record leaves the output file alone.
 */
#include "app/replay_script.hpp"

#include <cinttypes>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/command_line.hpp"
#include "app/game.hpp"
#include "engine/services/file_reading.hpp"
#include "engine/services/file_writing.hpp"

namespace app {

namespace {

// A run script's strings cannot hold a line break or another control byte.
bool expressible(const std::string& text) {
    for (char c : text) {
        // Without the cast, a signed char would make the UTF-8 bytes from 0x80 up negative, and
        // they would count as control bytes.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// Escapes only the quote and the backslash. Other bytes pass unchanged, so callers test the text
// with expressible first.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// The fraction is padded to six digits: 16666 gives 0.016666, where an unpadded one would read as
// 0.16666.
std::string seconds(engine::Micros t) {
    char text[48];
    std::snprintf(text, sizeof text, "%" PRId64 ".%06" PRId64, static_cast<int64_t>(t / 1000000),
                  static_cast<int64_t>(t % 1000000));
    return text;
}

// Parses the recorded arguments again to learn the frame rate, with 60 if they don't parse. The
// caller compares each frame with the result, so a wrong guess ends in a refusal, not in shifted
// times.
int recordedRate(const runtime::SessionRecord& record) {
    try {
        return parseCommandLine(record.header.args).fps;
    } catch (const UsageError&) {
        return 60;
    }
}

// The keys that come nearest what the drive controller handed over.
struct Keys {
    bool up = false, down = false, left = false, right = false, space = false;
    bool operator==(const Keys&) const = default;
};

Keys keysFor(const runtime::SessionInput& drive) {
    return {drive.throttle >= 0.5f, drive.brake >= 0.5f, drive.steer <= -0.5f, drive.steer >= 0.5f,
            drive.handbrake};
}

bool exactlyKeys(const runtime::SessionInput& d) {
    auto whole = [](float v) { return v == 0.0f || v == 1.0f || v == -1.0f; };
    return whole(d.throttle) && whole(d.brake) && whole(d.steer);
}

// Writes to a stream it doesn't own, which must outlive it. Held keys carry over from one input to
// the next, so inputs must come in recorded order.
class ScriptWriter {
  public:
    explicit ScriptWriter(std::ostream& out) : m_out(out) {}

    void input(engine::Micros at, const runtime::SessionInput& input) {
        using Kind = runtime::SessionInput::Kind;
        std::string when = "at " + seconds(at) + " ";
        switch (input.kind) {
            case Kind::Press:
                if (!expressible(input.path)) {
                    note(at, "a press on a path with control bytes is left out");
                    break;
                }
                m_out << when << "click " << quoted(input.path) << "\n";
                break;
            case Kind::Text:
                if (!expressible(input.path) || !expressible(input.text)) {
                    note(at,
                         "typing with a line break or control bytes is left out (no script "
                         "text can hold one)");
                    break;
                }
                m_out << when << "type " << quoted(input.path) << " " << quoted(input.text) << "\n";
                break;
            case Kind::Background:
                m_out << when << (input.number != 0 ? "background" : "foreground") << "\n";
                break;
            case Kind::Network:
                m_out << when << "network " << (input.number != 0 ? "on" : "off") << "\n";
                break;
            case Kind::Memory:
                m_out << when << "memory " << input.number << "\n";
                break;
            case Kind::Drive:
                drive(when, at, input);
                break;
            case Kind::AdClose:
            case Kind::Consent:
                note(at, input.kind == Kind::AdClose
                             ? "a press on the full-screen ad's close button is left out"
                             : "an answer on the consent form is left out");
                break;
            case Kind::WindowSize:
                break;  // the UI is laid out anew; presses name their buttons
            case Kind::Quit:
                m_out << when << "quit\n";
                break;
        }
    }
    const std::string& notes() const { return m_notes; }
    int approximated() const { return m_approximated; }

  private:
    // A drive input states all the controls, but the script wants changes, so each key is compared
    // with its held state. Full throttle, then full throttle with steer -1, writes Up down and
    // then only Left down.
    void drive(const std::string& when, engine::Micros at, const runtime::SessionInput& input) {
        if (!exactlyKeys(input)) {
            note(at, "part-way drive input rounded to keys");
        }
        Keys want = keysFor(input);
        key(when, "Up", m_keys.up, want.up);
        key(when, "Down", m_keys.down, want.down);
        key(when, "Left", m_keys.left, want.left);
        key(when, "Right", m_keys.right, want.right);
        key(when, "Space", m_keys.space, want.space);
    }
    void key(const std::string& when, const char* name, bool& held, bool want) {
        if (held != want) {
            m_out << when << "key " << name << (want ? " down" : " up") << "\n";
            held = want;
        }
    }
    void note(engine::Micros at, const std::string& what) {
        ++m_approximated;
        // Only the first 20 notes are kept, while the count goes on, so the reported total can
        // exceed the lines listed.
        if (m_approximated <= 20) {
            m_notes += "  at " + seconds(at) + " s: " + what + "\n";
        }
    }

    std::ostream& m_out;
    Keys m_keys;
    std::string m_notes;
    int m_approximated = 0;
};

}  // namespace

int writeReplayScript(const runtime::SessionRecord& record, const std::string& out,
                      std::ostream& err) {
    int fps = recordedRate(record);
    engine::Micros at = 0;
    for (size_t f = 0; f < record.frames.size(); ++f) {
        // The difference of two rounded-down totals spreads the remainder over the frames. At 60
        // frames a second the lengths run 16666, 16667, 16667, and 60 of them make exactly
        // 1000000, where a constant 16666 would drift.
        auto fixed = static_cast<engine::Micros>((f + 1) * 1000000ULL / static_cast<uint64_t>(fps) -
                                                 f * 1000000ULL / static_cast<uint64_t>(fps));
        if (record.frames[f].length != fixed) {
            err << "wildcargo: --to-script: frame " << f << " lasted " << record.frames[f].length
                << " us where the fixed rate of " << fps << " frames a second gives " << fixed
                << " us; a run script steps at a fixed rate, so it cannot replay this record\n";
            return kExitUsage;
        }
    }
    std::ostringstream script;
    script << "# Written from a session record. Run it with:\n#   wildcargo --headless --script "
              "THIS";
    std::string recordedScript;
    const std::vector<std::string>& args = record.header.args;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--script" && i + 1 < args.size()) {
            // Skips the value too, so the old script stays out of the new command line, which
            // names its own. If the option is repeated, the last value is kept.
            recordedScript = args[++i];
        } else {
            script << " " << engine::oneLine(args[i]);
        }
    }
    script << "\n";
    if (!recordedScript.empty()) {
        // Its keys and holds are in the record as drive input; its other commands are not.
        script << "# The recorded run also ran the script " << engine::oneLine(recordedScript)
               << ": add its commands other than key, hold and release.\n";
    }
    ScriptWriter writer(script);
    for (const runtime::SessionFrame& frame : record.frames) {
        for (const runtime::SessionInput& input : frame.inputs) {
            writer.input(at, input);
        }
        // The clock moves on after the frame's inputs, so they carry the time at which the frame
        // starts: 0 for the first.
        at += frame.length;
    }
    script << "# the record ends at " << seconds(at) << " s (--until " << seconds(at)
           << " stops there)\n";
    // Into a new file renamed over OUT: a link there is replaced, not followed, a FIFO or a
    // directory refused, and a full disk leaves whatever OUT held.
    if (std::string failure = engine::writeFileAtomically(out, script.str(), {.durable = false});
        !failure.empty()) {
        err << "wildcargo: --to-script: " << engine::oneLine(failure) << "\n";
        return kExitUsage;
    }
    // From here on the script is written, so these messages are warnings and the status stays
    // kExitDone.
    if (!recordedScript.empty()) {
        err << "wildcargo: --to-script: the recorded run also ran --script " << recordedScript
            << "; its commands other than key, hold and release are not in " << out << "\n";
    }
    if (writer.approximated() > 0) {
        err << "wildcargo: --to-script: wrote " << out << "; " << writer.approximated()
            << " input(s) could only be approximated:\n"
            << writer.notes();
    }
    return kExitDone;
}

}  // namespace app
