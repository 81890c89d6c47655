#include "app/command_line.hpp"

#include <charconv>
#include <string>

#include "engine/analytics_sdk.hpp"

#include "runtime/run_script.hpp"

namespace app {

const char* usageText() {
    static const std::string text = [] {
        std::string names;
        for (const std::string& name : engine::dependencyStatusNames()) {
            names += (names.empty() ? "" : ", ") + name;
        }
        return std::string(
                   "usage: wildcargo [--headless] [--script FILE] [--trace FILE|-] [--until "
                   "SECONDS]\n"
                   "                 [--scene NAME] [--level N] [--no-ads] [--data-dir DIR] "
                   "[--memory MB]\n"
                   "                 [--offline] [--fps N] [--seed N] [--autoplay] [--ads-config "
                   "FILE]\n"
                   "                 [--analytics-status NAME] [--screenshot PATH] "
                   "[--frame-stats]\n"
                   "                 [--record FILE] [--replay FILE [--to-script OUT]] "
                   "[--describe-classes]\n"
                   "  --analytics-status NAME: what the analytics dependency check answers, one "
                   "of ") +
               names + "\n";
    }();
    return text.c_str();
}

namespace {

template <class T>
T parseNumber(const std::string& flag, const std::string& text, T min, T max, const char* what) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        throw UsageError(flag + ": expected " + what + ", got '" + text + "'");
    }
    return value;
}

// Plain decimal only ("12", "3.75"): no sign, exponent, hex, inf or nan.
bool isDecimal(const std::string& text) {
    size_t digits = text.find_first_not_of("0123456789");
    if (text.empty() || digits == 0) {
        return false;
    }
    if (digits == std::string::npos) {
        return true;
    }
    return text[digits] == '.' && digits + 1 < text.size() &&
           text.find_first_not_of("0123456789", digits + 1) == std::string::npos;
}

double parseSeconds(const std::string& flag, const std::string& text) {
    constexpr auto kMax = runtime::RunScript::kMaxSeconds;
    double value = 0;
    bool ok = isDecimal(text);
    if (ok) {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        ok = ec == std::errc() && value <= static_cast<double>(kMax);
    }
    if (!ok) {
        throw UsageError(flag + ": expected a number of seconds from 0 to " + std::to_string(kMax) +
                         ", got '" + text + "'");
    }
    return value;
}

}  // namespace

Options parseCommandLine(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw UsageError(flag + ": expected a value after it");
            }
            return args[++i];
        };
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--script") {
            o.script = value();
        } else if (flag == "--trace") {
            o.trace = value();
        } else if (flag == "--until") {
            o.until = parseSeconds(flag, value());
        } else if (flag == "--scene") {
            o.scene = value();
        } else if (flag == "--level") {
            o.level = parseNumber<int>(flag, value(), 0, 1000000, "a level index (0 or more)");
        } else if (flag == "--no-ads") {
            o.noAds = true;
        } else if (flag == "--data-dir") {
            o.dataDir = value();
            if (o.dataDir.empty()) {
                throw UsageError(flag + ": expected a directory, got an empty name");
            }
        } else if (flag == "--memory") {
            o.memoryMB = parseNumber<int>(flag, value(), 0, 1 << 30, "megabytes (0 or more)");
        } else if (flag == "--offline") {
            o.offline = true;
        } else if (flag == "--fps") {
            o.fps = parseNumber<int>(flag, value(), 1, 1000, "frames per second from 1 to 1000");
        } else if (flag == "--seed") {
            o.seed = parseNumber<uint64_t>(flag, value(), 0, UINT64_MAX, "a whole number");
        } else if (flag == "--autoplay") {
            o.autoplay = true;
        } else if (flag == "--ads-config") {
            o.adsConfig = value();
        } else if (flag == "--analytics-status") {
            o.analyticsStatus = value();
            engine::DependencyStatus status;
            if (!engine::parseDependencyStatus(o.analyticsStatus, status)) {
                throw UsageError(flag + ": expected a status name, got '" + o.analyticsStatus +
                                 "'");
            }
        } else if (flag == "--screenshot") {
            o.screenshot = value();
        } else if (flag == "--frame-stats") {
            o.frameStats = true;
        } else if (flag == "--record") {
            o.record = value();
        } else if (flag == "--replay") {
            o.replay = value();
        } else if (flag == "--to-script") {
            o.toScript = value();
        } else if (flag == "--describe-classes") {
            o.describeClasses = true;
        } else if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else {
            throw UsageError("unknown argument '" + flag + "'");
        }
    }
    if (!o.toScript.empty() && o.replay.empty()) {
        throw UsageError("--to-script: converts a record, so it needs --replay FILE");
    }
    // A level is played in the gameplay scene: naming one is enough to open it.
    if (o.level && o.scene.empty()) {
        o.scene = "GamePlayed";
    }
    return o;
}

}  // namespace app
