#include "sdk/consent_simulator.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/trace.hpp"

namespace sdk {

namespace {

constexpr int kErrorInternal = 1;

}  // namespace

ConsentSimulator::ConsentSimulator(engine::Engine& engine, std::filesystem::path dataDir,
                                   bool headless, ConsentSettings settings)
    : m_engine(engine),
      m_file(std::move(dataDir) / "consent.json"),
      m_headless(headless),
      m_settings(std::move(settings)),
      m_worker(engine.mainThread) {
    m_engine.adServices.consent = this;
    m_engine.adDisplay.answerConsent = [this](bool accepted) {
        m_engine.mainThread.post([this, accepted] { answer(accepted); });
    };
}

ConsentSimulator::~ConsentSimulator() {
    if (m_engine.adServices.consent == this) {
        m_engine.adServices.consent = nullptr;
    }
    m_engine.adDisplay.answerConsent = nullptr;
    m_engine.adDisplay.consentFormShown = false;
}

void ConsentSimulator::traceStep(const char* op, const std::string& result) {
    if (engine::tracing()) {
        engine::trace("consent", {{"op", op}, {"result", result}});
    }
}

void ConsentSimulator::requestConsentInfoUpdate(const engine::ConsentRequestParameters&,
                                                Done onUpdated) {
    if (!m_answer) {
        m_answer = storedAnswer();
    }
    std::optional<engine::ConsentError> error;
    if (m_settings.updateError) {
        error = engine::ConsentError{kErrorInternal, *m_settings.updateError};
    }
    m_worker.deliverAt(m_engine.clock.now(), [error, onUpdated] {
        traceStep("update", error ? "error: " + error->message : "ok");
        onUpdated(error);
    });
}

void ConsentSimulator::loadAndShowConsentFormIfRequired(Done onDone) {
    if (m_settings.formError) {
        engine::ConsentError error{kErrorInternal, *m_settings.formError};
        m_worker.deliverAt(m_engine.clock.now(), [error, onDone] {
            traceStep("form", "error: " + error.message);
            onDone(error);
        });
        return;
    }
    if (!m_settings.required || m_answer == true) {
        m_worker.deliverAt(m_engine.clock.now(), [onDone] {
            traceStep("form", "not_required");
            onDone(std::nullopt);
        });
        return;
    }
    m_formDone = std::move(onDone);
    traceStep("form", "shown");
    if (m_headless) {
        bool accepted = m_settings.accept;
        m_worker.deliverAt(m_engine.clock.now(), [this, accepted] { answer(accepted); });
    } else {
        m_engine.adDisplay.consentFormShown = true;
    }
}

// The form is dismissed either way; declining leaves ads unrequestable.
void ConsentSimulator::answer(bool accepted) {
    if (!m_formDone) {
        return;
    }
    m_engine.adDisplay.consentFormShown = false;
    m_answer = accepted;
    store(accepted);
    traceStep("form", accepted ? "accept" : "decline");
    Done done = std::move(m_formDone);
    m_formDone = nullptr;
    done(std::nullopt);
}

bool ConsentSimulator::canRequestAds() const {
    bool can = !m_settings.required || m_answer == true;
    traceStep("can_request_ads", can ? "true" : "false");
    return can;
}

std::optional<bool> ConsentSimulator::storedAnswer() const {
    std::ifstream in(m_file);
    if (!in) {
        return std::nullopt;
    }
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("answer")) {
        return std::nullopt;
    }
    if (doc["answer"] == "accept") {
        return true;
    }
    if (doc["answer"] == "decline") {
        return false;
    }
    return std::nullopt;
}

// Written whole and renamed into place, so a crash leaves the old answer or the new one.
void ConsentSimulator::store(bool accepted) const {
    std::filesystem::path temp = m_file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << nlohmann::json{{"answer", accepted ? "accept" : "decline"}}.dump() << "\n";
        if (!out) {
            m_engine.log.error("cannot write " + temp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, m_file, ec);
    if (ec) {
        m_engine.log.error("cannot write " + m_file.string() + ": " + ec.message());
    }
}

}  // namespace sdk
