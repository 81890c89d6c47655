#include "sdk/ad_config.hpp"

#include "engine/file_reading.hpp"

#include <cstdint>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace sdk {

namespace {

using Json = nlohmann::json;

class Reader {
  public:
    explicit Reader(std::string where) : m_where(std::move(where)) {}

    [[noreturn]] void fail(const std::string& pointer, const std::string& expected) const {
        throw AdConfigError(m_where + "#" + pointer + ": expected " + expected);
    }

    void object(const Json& j, const std::string& pointer, const std::set<std::string>& keys) {
        if (!j.is_object()) {
            fail(pointer, "an object");
        }
        for (const auto& [key, value] : j.items()) {
            if (keys.count(key) == 0) {
                fail(pointer + "/" + key, "one of the known keys, not '" + key + "'");
            }
        }
    }
    void read(const Json& j, const std::string& pointer, bool& out) {
        if (!j.is_boolean()) {
            fail(pointer, "true or false");
        }
        out = j.get<bool>();
    }
    void read(const Json& j, const std::string& pointer, std::string& out) {
        if (!j.is_string()) {
            fail(pointer, "a string");
        }
        out = j.get<std::string>();
    }
    void read(const Json& j, const std::string& pointer, std::vector<std::string>& out) {
        if (!j.is_array()) {
            fail(pointer, "a list of strings");
        }
        out.clear();
        for (size_t i = 0; i < j.size(); ++i) {
            out.emplace_back();
            read(j[i], pointer + "/" + std::to_string(i), out.back());
        }
    }
    void number(const Json& j, const std::string& pointer, double& out, double max,
                const char* what) {
        if (!j.is_number() || j.get<double>() < 0 || j.get<double>() > max) {
            fail(pointer, what);
        }
        out = j.get<double>();
    }
    void wholeNumber(const Json& j, const std::string& pointer, int& out, int min,
                     const char* what) {
        if (!j.is_number_integer() || j.get<std::int64_t>() < min ||
            j.get<std::int64_t>() > std::numeric_limits<int>::max()) {
            fail(pointer, what);
        }
        out = j.get<int>();
    }
    void optionalText(const Json& j, const std::string& pointer, std::optional<std::string>& out) {
        if (j.is_null()) {
            out.reset();
        } else if (j.is_string()) {
            out = j.get<std::string>();
        } else {
            fail(pointer, "null or an error message");
        }
    }

  private:
    std::string m_where;
};

void readManager(Reader& r, const Json& doc, engine::AdsManagerSettings& m) {
    auto field = [&](const char* key, auto& out) {
        if (doc.contains(key)) {
            r.read(doc[key], std::string("/") + key, out);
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

void readSimulator(Reader& r, const Json& j, AdNetworkSettings& s) {
    const std::string p = "/simulator";
    r.object(j, p, {"fill", "latency", "display", "background_on_show"});
    if (j.contains("fill")) {
        std::set<std::string> formats;
        for (const auto& [format, chance] : s.fill) {
            formats.insert(format);
        }
        r.object(j["fill"], p + "/fill", formats);
        for (const auto& [format, chance] : j["fill"].items()) {
            r.number(chance, p + "/fill/" + format, s.fill[format], 1, "a chance from 0 to 1");
        }
    }
    if (j.contains("latency")) {
        r.number(j["latency"], p + "/latency", s.latency, 3600, "seconds from 0 to 3600");
    }
    if (j.contains("display")) {
        r.number(j["display"], p + "/display", s.display, 3600, "seconds from 0 to 3600");
    }
    if (j.contains("background_on_show")) {
        r.read(j["background_on_show"], p + "/background_on_show", s.backgroundOnShow);
    }
}

void readConsent(Reader& r, const Json& j, ConsentSettings& c) {
    const std::string p = "/consent";
    r.object(j, p, {"required", "answer", "revision", "update_error", "form_error"});
    if (j.contains("required")) {
        r.read(j["required"], p + "/required", c.required);
    }
    if (j.contains("answer")) {
        const Json& answer = j["answer"];
        if (answer != "accept" && answer != "decline") {
            r.fail(p + "/answer", "\"accept\" or \"decline\"");
        }
        c.accept = answer == "accept";
    }
    if (j.contains("revision")) {
        r.wholeNumber(j["revision"], p + "/revision", c.revision, 1, "a whole number from 1");
    }
    if (j.contains("update_error")) {
        r.optionalText(j["update_error"], p + "/update_error", c.updateError);
    }
    if (j.contains("form_error")) {
        r.optionalText(j["form_error"], p + "/form_error", c.formError);
    }
}

Json orNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

}  // namespace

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
              {"background_on_show", simulator.backgroundOnShow}}},
            {"consent",
             {{"required", consent.required},
              {"answer", consent.accept ? "accept" : "decline"},
              {"revision", consent.revision},
              {"update_error", orNull(consent.updateError)},
              {"form_error", orNull(consent.formError)}}}};
}

AdConfig parseAdConfig(const Json& doc, const std::string& where) {
    Reader r(where);
    r.object(doc, "",
             {"admobBannerIds", "admobInterstitialIds", "admobRewardedInterstitialID",
              "admobRewardedVideoID", "appOpenAdID", "ShowTestAds", "showAppOpenAd",
              "StopShowingAdsOnLowEndDevices", "simulator", "consent", "comment"});
    AdConfig config;
    readManager(r, doc, config.manager);
    if (doc.contains("simulator")) {
        readSimulator(r, doc["simulator"], config.simulator);
    }
    if (doc.contains("consent")) {
        readConsent(r, doc["consent"], config.consent);
    }
    return config;
}

AdConfig loadAdConfig(const std::filesystem::path& file) {
    engine::FileText read = engine::readTextFile(file, {.maxBytes = 1u << 20});
    if (!read) {
        throw AdConfigUnreadable(file.string() + ": " + read.error);
    }
    engine::ParsedJson doc = engine::parseJson(read.text);
    if (!doc) {
        throw AdConfigError(file.string() + "#" + doc.pointer + ": expected a JSON document (" +
                            doc.error + ")");
    }
    return parseAdConfig(*doc.value, file.string());
}

void setAdConfigKey(AdConfig& config, const std::string& key, const std::string& value,
                    bool quoted) {
    bool known = key.rfind("simulator.", 0) == 0 || key.rfind("consent.", 0) == 0;
    Json doc = config.toJson();
    std::string pointer;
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
    if (!known || !doc.contains(at) || doc[at].is_object()) {
        throw AdConfigError("adsim: unknown key '" + key +
                            "' (a simulator.* or consent.* setting)");
    }
    Json parsed = quoted ? Json(value) : Json::parse(value, nullptr, false);
    if (parsed.is_discarded()) {
        parsed = value;
    }
    doc[at] = parsed;
    try {
        config = parseAdConfig(doc, "adsim " + key);
    } catch (const AdConfigError& e) {
        throw AdConfigError(std::string(e.what()) + ", got '" + value + "'");
    }
}

}  // namespace sdk
