#include "sdk/consent_simulator.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/trace.hpp"
#include "engine/engine.hpp"

namespace sdk {

namespace {

constexpr int kErrorInternal = 1;

}  // namespace

ConsentSimulator::ConsentSimulator(engine::Engine& engine, std::filesystem::path dataDir,
                                   bool headless, ConsentSettings settings)
    : m_engine(engine),
      m_store(std::move(dataDir) / "consent.json"),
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
    if (!m_read) {
        m_stored = readStored();
        m_read = true;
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

// An answer to the current form, either way, stands until the form's revision changes.
bool ConsentSimulator::answered() const {
    return m_stored && m_stored->revision == m_settings.revision;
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
    if (!m_settings.required || answered()) {
        m_worker.deliverAt(m_engine.clock.now(), [onDone] {
            traceStep("form", "not_required");
            onDone(std::nullopt);
        });
        return;
    }
    showForm("form", std::move(onDone));
}

// One form at a time: asked for while one is up, it fails.
void ConsentSimulator::showPrivacyOptionsForm(Done onDone) {
    std::optional<std::string> error = m_settings.formError;
    if (m_formDone) {
        error = "the consent form is already shown";
    }
    if (error) {
        engine::ConsentError failed{kErrorInternal, *error};
        m_worker.deliverAt(m_engine.clock.now(), [failed, onDone] {
            traceStep("privacy_options", "error: " + failed.message);
            onDone(failed);
        });
        return;
    }
    showForm("privacy_options", std::move(onDone));
}

void ConsentSimulator::showForm(const char* op, Done onDone) {
    m_formDone = std::move(onDone);
    m_formOp = op;
    traceStep(op, "shown");
    if (m_headless) {
        bool accepted = m_settings.accept;
        m_worker.deliverAt(m_engine.clock.now(), [this, accepted] { answer(accepted); });
    } else {
        m_engine.adDisplay.consentFormShown = true;
    }
}

// The form is dismissed either way.
void ConsentSimulator::answer(bool accepted) {
    if (!m_formDone) {
        return;
    }
    m_engine.adDisplay.consentFormShown = false;
    m_stored = StoredConsent{accepted, m_settings.revision};
    store(*m_stored);
    traceStep(m_formOp, accepted ? "accept" : "decline");
    Done done = std::move(m_formDone);
    m_formDone = nullptr;
    done(std::nullopt);
}

// Either answer is consent information the ad network can act on: a decline asks it for ads that
// use no personal data, it does not stop ads.
bool ConsentSimulator::canRequestAds() const {
    bool can = !m_settings.required || answered();
    traceStep("can_request_ads", can ? "true" : "false");
    return can;
}

bool ConsentSimulator::declined() const {
    return m_settings.required && answered() && !m_stored->accepted;
}

// One that cannot be read is named in the error log, and the form asks again.
std::optional<StoredConsent> ConsentSimulator::readStored() const {
    ConsentReading reading = m_store.read();
    if (!reading.problem.empty()) {
        m_engine.log.error(m_store.file().string() + reading.problem +
                           "; the consent form will ask again");
    }
    return reading.answer;
}

// The answer stands for this run either way; one that cannot be kept is asked for again next time.
void ConsentSimulator::store(const StoredConsent& stored) const {
    if (std::string failed = m_store.write(stored); !failed.empty()) {
        m_engine.log.error("cannot keep the consent answer: " + failed);
    }
}

}  // namespace sdk
