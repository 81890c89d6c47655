/*
 * Turns argument words into an Options value by walking them left to right against a table of
 * flags, and writes the help from that same table. parseCommandLine finds each word with findFlag,
 * takes the following word too when the flag names a value, and passes both to the flag's handler,
 * which checks and stores. Bad input throws UsageError, so a caller never receives half-filled
 * options. The table and the help text are built on first use and only read afterwards. Rules that
 * involve two flags are applied after the last word, so the order of the flags does not matter to
 * them.
 */
#include "app/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#include "engine/core/decimal_seconds.hpp"
#include "engine/sdk/analytics_sdk.hpp"
#include "runtime/run_script.hpp"

namespace app {

// The limit counts bytes of the input, not of the result: 200 tab bytes come out as 800
// characters. Backslashes are not escaped, so the result is for display and cannot be turned back
// into the argument.
std::string quoteArgument(const std::string& text) {
    std::string out;
    size_t end = text.size();
    if (end > kQuoteLimit) {
        end = kQuoteLimit;
        // Back up to the start of a UTF-8 sequence so that the cut leaves no broken character.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            // With 199 ASCII bytes before a two-byte character, text[200] is its second byte, so
            // end moves to 199 and the whole character is dropped.
            --end;
        }
    }
    for (size_t i = 0; i < end; ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20; the
        // cast lets UTF-8 text through unescaped.
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            // Room for the backslash, the x, two hex digits and the terminating null.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += text[i];
        }
    }
    return end < text.size() ? out + "…" : out;
}

namespace {

std::string quoted(const std::string& text) {
    return "'" + quoteArgument(text) + "'";
}

// Both bounds are inclusive. from_chars ignores the locale and skips neither spaces nor a plus
// sign, so " 5" and "+5" are refused, as is "-1" for an unsigned T, which therefore cannot wrap
// around.
template <class T>
T parseNumber(const std::string& flag, const std::string& text, T min, T max, const char* what) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Three failures share one message: no number or one too big for T (ec), leftover text (for
    // "60x" the parse stops at the x), and a value out of range.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        throw UsageError(flag + ": expected " + what + ", got " + quoted(text));
    }
    return value;
}

// A name the run cannot do without: an empty one is refused rather than read as "none".
const std::string& nonEmpty(const std::string& flag, const std::string& value, const char* what) {
    if (value.empty()) {
        throw UsageError(flag + ": expected " + what + ", got an empty name");
    }
    // This is the caller's own string and not a copy, so it must be stored while the argument is
    // alive; the handlers assign it at once.
    return value;
}

std::string statusNames() {
    std::string names;
    for (const std::string& name : engine::dependencyStatusNames()) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

// Runs while flagTable's static table is being initialised, so nothing called from here may call
// flagTable. Row order is the order of the help. The handlers capture nothing, as they must
// convert to plain function pointers; all they need comes in as parameters.
std::vector<Flag> declareFlags() {
    using O = Options;
    using S = const std::string&;
    // The third entry of a row decides the parsing: null means the flag stands alone, a name means
    // the next word belongs to it.
    return {
        {"--headless", nullptr, nullptr, "run without a window; sound plays on a null output",
         [](O& o, S, S) { o.headless = true; }},
        {"--script", nullptr, "FILE", "run the run-script commands in FILE at their game times",
         [](O& o, S f, S v) { o.script = nonEmpty(f, v, "a file"); }},
        {"--trace", nullptr, "FILE|-", "write every effect as JSON Lines to FILE, - for stdout",
         [](O& o, S f, S v) { o.trace = nonEmpty(f, v, "a file or -"); }},
        {"--until", nullptr, "SECONDS", "stop at that game time (plain decimal seconds)",
         [](O& o, S f, S v) { o.until = parseSeconds(f, v); }},
        {"--scene", nullptr, "NAME", "open that scene first instead of the splash",
         [](O& o, S f, S v) { o.scene = nonEmpty(f, v, "a scene name"); }},
        {"--level", nullptr, "N", "play level index N; alone it opens GamePlayed",
         [](O& o, S f, S v) {
             // Options keeps this as an optional, so level 0 is distinct from no --level.
             o.level = parseNumber<int>(f, v, 0, 1000000, "a level index (0 or more)");
         }},
        {"--no-ads", nullptr, nullptr, "no ads manager and no consent dialog in any scene",
         [](O& o, S, S) { o.noAds = true; }},
        {"--data-dir", nullptr, "DIR", "keep preferences in DIR (default: the user's data folder)",
         [](O& o, S f, S v) { o.dataDir = nonEmpty(f, v, "a directory"); }},
        {"--memory", nullptr, "MB", "report a device with MB megabytes of memory",
         [](O& o, S f, S v) {
             o.memoryMB = parseNumber<int>(f, v, 0, 1 << 30, "megabytes (0 or more)");
         }},
        {"--offline", nullptr, nullptr, "report the device as having no network",
         [](O& o, S, S) { o.offline = true; }},
        {"--fps", nullptr, "N", "game steps a second, from 1 to 1000 (default 60)",
         [](O& o, S f, S v) {
             o.fps = parseNumber<int>(f, v, 1, 1000, "frames per second from 1 to 1000");
         }},
        {"--seed", nullptr, "N", "seed of the run's random numbers (default 1)",
         [](O& o, S f, S v) {
             // The bounds span the whole type, so only from_chars can refuse a large number:
             // 18446744073709551616 overflows and is an error.
             o.seed = parseNumber<uint64_t>(f, v, 0, UINT64_MAX, "a whole number");
         }},
        {"--autoplay", nullptr, nullptr, "the autopilot plays a level, or the whole campaign",
         [](O& o, S, S) { o.autoplay = true; }},
        {"--ads-config", nullptr, "FILE", "read the ad network and consent setup from FILE",
         [](O& o, S f, S v) { o.adsConfig = nonEmpty(f, v, "a file"); }},
        {"--analytics-status", nullptr, "NAME",
         "what the analytics dependency check answers, one of " + statusNames(),
         [](O& o, S f, S v) {
             // Parsed only as a check. The name itself is stored, and the game parses it again
             // when it needs the status.
             engine::DependencyStatus status;
             if (!engine::parseDependencyStatus(v, status)) {
                 throw UsageError(f + ": expected a status name, got " + quoted(v));
             }
             o.analyticsStatus = v;
         }},
        {"--screenshot", nullptr, "PATH", "write the window's last frame to PATH as a PNG",
         [](O& o, S f, S v) { o.screenshot = nonEmpty(f, v, "a file"); }},
        {"--frame-stats", nullptr, nullptr, "print frame-time percentiles when the window closes",
         [](O& o, S, S) { o.frameStats = true; }},
        {"--record", nullptr, "FILE", "write the session record to FILE (docs/replays.md)",
         [](O& o, S f, S v) { o.record = nonEmpty(f, v, "a file"); }},
        {"--replay", nullptr, "FILE",
         "play a session record back: headless with its trace, or in the window",
         [](O& o, S f, S v) { o.replay = nonEmpty(f, v, "a file"); }},
        {"--to-script", nullptr, "OUT", "with --replay: write the record as a run script to OUT",
         [](O& o, S f, S v) { o.toScript = nonEmpty(f, v, "a file"); }},
        {"--describe-classes", nullptr, nullptr, "print every registered class as JSON and exit",
         [](O& o, S, S) { o.describeClasses = true; }},
        {"--check-content", nullptr, nullptr,
         "load all the content as the game would, print each problem and exit (3 on any)",
         [](O& o, S, S) { o.checkContent = true; }},
        {"--dump-scene", nullptr, "NAME",
         "print scene NAME as the loader builds it, includes expanded, as JSON and exit",
         [](O& o, S f, S v) { o.dumpScene = nonEmpty(f, v, "a scene name"); }},
        {"--version", nullptr, nullptr, "print the version and exit",
         [](O& o, S, S) { o.version = true; }},
        {"--help", "-h", nullptr, "print this help and exit", [](O& o, S, S) { o.help = true; }},
    };
}

// Matches whole words only, so "--fps=30" is unknown. The pointer leads into the static table and
// stays valid for the rest of the run.
const Flag* findFlag(const std::string& word) {
    for (const Flag& flag : flagTable()) {
        if (word == flag.name || (flag.shortName != nullptr && word == flag.shortName)) {
            return &flag;
        }
    }
    return nullptr;
}

std::string synopsis() {
    const std::string lead = "usage: wildcargo ";
    std::string text = lead;
    size_t lineStart = 0;
    for (const Flag& flag : flagTable()) {
        std::string item = std::string("[") + flag.name +
                           (flag.valueName ? std::string(" ") + flag.valueName : "") + "]";
        // The space after the last item is not counted in the new length. After [--scene NAME] the
        // first line holds 96 characters with that space; [--level N] would make it 107, so it
        // opens the next line.
        if (text.size() - lineStart + item.size() > 96) {
            // The line break replaces the space left by the previous item, and the padding then
            // lines the new line up under the first flag.
            text.back() = '\n';
            lineStart = text.size();
            text += std::string(lead.size(), ' ');
        }
        text += item + " ";
    }
    text.back() = '\n';
    return text;
}

}  // namespace

// The vector never changes once built, so the span and pointers to its rows remain valid.
std::span<const Flag> flagTable() {
    static const std::vector<Flag> table = declareFlags();
    return table;
}

// The pointer belongs to a static string: the caller must not free it.
const char* usageText() {
    static const std::string text = [] {
        std::string out = synopsis();
        for (const Flag& flag : flagTable()) {
            std::string left = std::string("  ") + flag.name;
            if (flag.shortName != nullptr) {
                left += std::string(", ") + flag.shortName;
            }
            if (flag.valueName != nullptr) {
                left += std::string(" ") + flag.valueName;
            }
            // Help starts at column 30, or two spaces after a longer left part: "  --until
            // SECONDS" has 17 characters and gets 13 spaces, while 29 characters would grow to 31.
            left.resize(std::max<size_t>(left.size() + 2, 30), ' ');
            out += left + flag.help + "\n";
        }
        return out;
    }();
    return text.c_str();
}

double parseSeconds(const std::string& flag, const std::string& text) {
    constexpr auto kMax = runtime::RunScript::kMaxSeconds;
    std::int64_t micros = 0;
    // The limit is inclusive and compared in whole microseconds, so no rounding can move it; it is
    // widened to 64 bits before the multiplication. micros is looked at only after a successful
    // parse.
    if (engine::parseDecimalSeconds(text, micros) != engine::SecondsParse::Ok ||
        micros > static_cast<std::int64_t>(kMax) * engine::kMicrosPerSecond) {
        throw UsageError(flag + ": expected a number of seconds from 0 to " + std::to_string(kMax) +
                         ", got " + quoted(text));
    }
    return static_cast<double>(micros) / engine::kMicrosPerSecond;
}

// A repeated flag overwrites its earlier value. --help and --version do not stop the loop, so a
// bad word after them still throws.
Options parseCommandLine(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        const Flag* flag = findFlag(word);
        if (flag == nullptr) {
            throw UsageError("unknown argument " + quoted(word));
        }
        // Handlers take the value by reference, so flags without one share this string; none of
        // those handlers reads it.
        static const std::string kNoValue;
        if (flag->valueName == nullptr) {
            flag->apply(o, word, kNoValue);
            continue;
        }
        if (i + 1 >= args.size()) {
            throw UsageError(word + ": expected a value after it");
        }
        // The increment keeps the value from being looked up as a flag. It is taken whatever it
        // looks like, which lets "-" through for --trace, but also makes "--scene --headless" name
        // a scene "--headless".
        flag->apply(o, word, args[++i]);
    }
    // Handlers refuse empty names, so an empty string here means that the flag was not given.
    if (!o.toScript.empty() && o.replay.empty()) {
        throw UsageError("--to-script: converts a record, so it needs --replay FILE");
    }
    // A level is played in the gameplay scene: naming one is enough to open it.
    if (o.level && o.scene.empty()) {
        // The test is for presence, so level 0 counts too, and an explicit --scene wins. A scene
        // set here also makes --autoplay play one level instead of the campaign.
        o.scene = "GamePlayed";
    }
    return o;
}

}  // namespace app
