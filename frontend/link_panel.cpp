#include "frontend/link_panel.hpp"

#include "engine/access/app.hpp"
#include "engine/app.hpp"

void LinkPanel::describe(engine::ClassBuilder<LinkPanel>& c) {
    WC_OP(c, CopyAddress);
}

// Links opened before this scene started were shown by the scene that opened them.
void LinkPanel::start() {
    m_seen = engine::app().linksOpened();
}

void LinkPanel::update() {
    const engine::App& app = engine::app();
    if (app.linksOpened() == m_seen) {
        return;
    }
    m_seen = app.linksOpened();
    address->setText(app.lastLink());
    copyCaption->setText(kCopy);
    panel.setActive(true);
}

void LinkPanel::CopyAddress() {
    engine::app().copyToClipboard(address->text);
    copyCaption->setText(kCopied);
}
