/*
 * Turns the advertising JSON into an AdConfig and back, and changes single keys of it during a
 * run. Loading goes from file text to parsed JSON to parseAdConfig, which starts from the struct
 * defaults and overwrites just the keys that are present. A change by key takes the same path: the
 * configuration is written out as JSON, edited and parsed again, so both ways obey the same
 * checks. The first problem throws an AdConfigError that says where it is.
 */
#include "sdk/ad_config.hpp"

#include "engine/services/file_reading.hpp"
#include "engine/services/json_reader.hpp"

#include <cstdint>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace sdk {

namespace {

using Json = nlohmann::json;

// Stops at the first problem: a configuration is taken whole or refused.
class Reader {
  public:
    explicit Reader(std::string where)
        : m_file(
              std::move(where), [](const std::string& m) { throw AdConfigError(m); },
              engine::JsonFile::Root::Empty) {}

    engine::JsonCursor root(const Json& doc) const { return {doc, m_file}; }

    [[noreturn]] static void fail(const engine::JsonCursor& at, const std::string& expected) {
        throw AdConfigError(at.failure(expected));
    }

    // Refuses a key outside the given set, so a misspelt setting is an error and not silently
    // ignored. A new setting must be added to its section's set as well as read.
    static void object(const engine::JsonCursor& j, const std::set<std::string>& keys) {
        if (!j->is_object()) {
            fail(j, "an object");
        }
        for (const auto& [key, value] : j->items()) {
            if (keys.count(key) == 0) {
                fail(j.at(key), "one of the known keys, not '" + key + "'");
            }
        }
    }
    static void read(const engine::JsonCursor& j, bool& out) {
        if (!j->is_boolean()) {
            fail(j, "true or false");
        }
        out = j->get<bool>();
    }
    static void read(const engine::JsonCursor& j, std::string& out) {
        if (!j->is_string()) {
            fail(j, "a string");
        }
        out = j->get<std::string>();
    }
    static void read(const engine::JsonCursor& j, std::vector<std::string>& out) {
        if (!j->is_array()) {
            fail(j, "a list of strings");
        }
        // A list in the document replaces the default list; it is not appended to it.
        out.clear();
        for (size_t i = 0; i < j->size(); ++i) {
            out.emplace_back();
            read(j.at(i), out.back());
        }
    }
    // Both ends are allowed: with a max of 1, the values 0 and 1 pass and 1.01 is refused. The
    // caller's text for `what` has to state the same range.
    static void number(const engine::JsonCursor& j, double& out, double max, const char* what) {
        if (!j->is_number() || j->get<double>() < 0 || j->get<double>() > max) {
            fail(j, what);
        }
        out = j->get<double>();
    }
    static void wholeNumber(const engine::JsonCursor& j, int& out, int min, const char* what) {
        // The range is checked in 64 bits before narrowing to int, so 2147483648 is refused and
        // not wrapped. A number written as 2.0 is not an integer here and is refused too.
        if (!j->is_number_integer() || j->get<std::int64_t>() < min ||
            j->get<std::int64_t>() > std::numeric_limits<int>::max()) {
            fail(j, what);
        }
        out = j->get<int>();
    }
    static void optionalText(const engine::JsonCursor& j, std::optional<std::string>& out) {
        // Null clears the error, which is how a run script turns a simulated failure off again.
        if (j->is_null()) {
            out.reset();
        } else if (j->is_string()) {
            out = j->get<std::string>();
        } else {
            fail(j, "null or an error message");
        }
    }

  private:
    engine::JsonFile m_file;
};

void readManager(const engine::JsonCursor& doc, engine::AdsManagerSettings& m) {
    // An absent key leaves the field's default alone. The type of the field picks the Reader::read
    // overload, and with it the kind of value accepted.
    auto field = [&](const char* key, auto& out) {
        if (doc.has(key)) {
            Reader::read(doc.at(key), out);
        }
    };
    field("admobBannerIds", m.admobBannerIds);
    field("admobInterstitialIds", m.admobInterstitialIds);
    field("admobRewardedInterstitialID", m.admobRewardedInterstitialID);
    field("admobRewardedVideoID", m.admobRewardedVideoID);
    field("appOpenAdID", m.appOpenAdID);
    field("ShowTestAds", m.ShowTestAds);
    field("showAppOpenAd", m.showAppOpenAd);
    field("StopShowingAdsOnLowEndDevices", m.StopShowingAdsOnLowEndDevices);
}

void readSimulator(const engine::JsonCursor& j, AdNetworkSettings& s) {
    Reader::object(j,
                   {"fill", "latency", "display", "background_on_show", "frequency_cap_seconds"});
    if (j.has("fill")) {
        // The formats accepted are those already in the settings' fill map, so a new format needs
        // a default chance there before a file may name it.
        std::set<std::string> formats;
        for (const auto& [format, chance] : s.fill) {
            formats.insert(format);
        }
        engine::JsonCursor fill = j.at("fill");
        Reader::object(fill, formats);
        // Formats the document leaves out keep their chance: {"banner": 0.5} changes banner and
        // nothing else.
        for (const auto& [format, chance] : fill->items()) {
            Reader::number(fill.at(format), s.fill[format], 1, "a chance from 0 to 1");
        }
    }
    if (j.has("latency")) {
        Reader::number(j.at("latency"), s.latency, 3600, "seconds from 0 to 3600");
    }
    if (j.has("display")) {
        Reader::number(j.at("display"), s.display, 3600, "seconds from 0 to 3600");
    }
    if (j.has("background_on_show")) {
        Reader::read(j.at("background_on_show"), s.backgroundOnShow);
    }
    if (j.has("frequency_cap_seconds")) {
        Reader::number(j.at("frequency_cap_seconds"), s.frequencyCap, 86400,
                       "seconds from 0 to 86400");
    }
}

void readConsent(const engine::JsonCursor& j, ConsentSettings& c) {
    Reader::object(j, {"required", "answer", "revision", "update_error", "form_error"});
    if (j.has("required")) {
        Reader::read(j.at("required"), c.required);
    }
    if (j.has("answer")) {
        engine::JsonCursor answer = j.at("answer");
        // Compared as JSON values, so a value that is not a string, such as true, matches neither
        // word and is refused.
        if (answer.value() != "accept" && answer.value() != "decline") {
            Reader::fail(answer, "\"accept\" or \"decline\"");
        }
        c.accept = answer.value() == "accept";
    }
    if (j.has("revision")) {
        Reader::wholeNumber(j.at("revision"), c.revision, 1, "a whole number from 1");
    }
    if (j.has("update_error")) {
        Reader::optionalText(j.at("update_error"), c.updateError);
    }
    if (j.has("form_error")) {
        Reader::optionalText(j.at("form_error"), c.formError);
    }
}

// An unset error is written as null and not left out, so setAdConfigKey finds its key in the
// document and can set it.
Json orNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

}  // namespace

// The mirror of parseAdConfig: setAdConfigKey feeds this document back through it, so the names
// and kinds written here must be ones it accepts. A setting missing here would return to its
// default at each change by key.
Json AdConfig::toJson() const {
    Json fill = Json::object();
    for (const auto& [format, chance] : simulator.fill) {
        fill[format] = chance;
    }
    return {{"admobBannerIds", manager.admobBannerIds},
            {"admobInterstitialIds", manager.admobInterstitialIds},
            {"admobRewardedInterstitialID", manager.admobRewardedInterstitialID},
            {"admobRewardedVideoID", manager.admobRewardedVideoID},
            {"appOpenAdID", manager.appOpenAdID},
            {"ShowTestAds", manager.ShowTestAds},
            {"showAppOpenAd", manager.showAppOpenAd},
            {"StopShowingAdsOnLowEndDevices", manager.StopShowingAdsOnLowEndDevices},
            {"simulator",
             {{"fill", fill},
              {"latency", simulator.latency},
              {"display", simulator.display},
              {"background_on_show", simulator.backgroundOnShow},
              {"frequency_cap_seconds", simulator.frequencyCap}}},
            {"consent",
             {{"required", consent.required},
              {"answer", consent.accept ? "accept" : "decline"},
              {"revision", consent.revision},
              {"update_error", orNull(consent.updateError)},
              {"form_error", orNull(consent.formError)}}}};
}

AdConfig parseAdConfig(const Json& doc, const std::string& where) {
    Reader r(where);
    engine::JsonCursor root = r.root(doc);
    // "comment" is accepted but not read, so a file can carry a note; toJson does not write it
    // back.
    Reader::object(root, {"admobBannerIds", "admobInterstitialIds", "admobRewardedInterstitialID",
                          "admobRewardedVideoID", "appOpenAdID", "ShowTestAds", "showAppOpenAd",
                          "StopShowingAdsOnLowEndDevices", "simulator", "consent", "comment"});
    AdConfig config;
    readManager(root, config.manager);
    if (root.has("simulator")) {
        readSimulator(root.at("simulator"), config.simulator);
    }
    if (root.has("consent")) {
        readConsent(root.at("consent"), config.consent);
    }
    return config;
}

AdConfig loadAdConfig(const std::filesystem::path& file) {
    // Files are read up to a limit of 1048576 bytes (1 << 20).
    engine::FileText read = engine::readTextFile(file, {.maxBytes = 1u << 20});
    if (!read) {
        // A separate type lets a caller tell a file that could not be read from one with bad
        // content; catching AdConfigError covers both.
        throw AdConfigUnreadable(file.string() + ": " + read.error);
    }
    engine::ParsedJson doc = engine::parseJson(read.text);
    if (!doc) {
        // Built only to word the message, so a syntax error names its place in the same form as a
        // wrong value.
        engine::JsonFile shown(file.string(), {}, engine::JsonFile::Root::Empty);
        throw AdConfigError(
            shown.message(doc.pointer, "expected a JSON document (" + doc.error + ")"));
    }
    return parseAdConfig(*doc.value, file.string());
}

void setAdConfigKey(AdConfig& config, const std::string& key, const std::string& value,
                    bool quoted) {
    // The manager's own settings are in the document too, but the prefix test keeps them from
    // being changed by key.
    bool known = key.rfind("simulator.", 0) == 0 || key.rfind("consent.", 0) == 0;
    Json doc = config.toJson();
    std::string pointer;
    // Turns the dotted key into a JSON pointer one part at a time: "simulator.fill.banner" becomes
    // "/simulator/fill/banner".
    for (size_t start = 0; start <= key.size();) {
        size_t dot = key.find('.', start);
        pointer += '/';
        pointer.append(key, start, dot == std::string::npos ? std::string::npos : dot - start);
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    Json::json_pointer at(pointer);
    // The key must name an existing single value. A whole section such as "simulator.fill" is an
    // object and is refused.
    if (!known || !doc.contains(at) || doc[at].is_object()) {
        throw AdConfigError("adsim: unknown key '" + key +
                            "' (a simulator.* or consent.* setting)");
    }
    // Unquoted 0.5 becomes a number and true a boolean, while accept is not JSON and falls back to
    // a string below. Quoted "true" stays a string, so a boolean setting refuses it.
    Json parsed = quoted ? Json(value) : Json::parse(value, nullptr, false);
    if (parsed.is_discarded()) {
        parsed = value;
    }
    doc[at] = parsed;
    try {
        // Assigned only after the whole document has parsed, so a refused value leaves the
        // configuration as it was.
        config = parseAdConfig(doc, "adsim " + key);
    } catch (const AdConfigError& e) {
        throw AdConfigError(std::string(e.what()) + ", got '" + value + "'");
    }
}

}  // namespace sdk
