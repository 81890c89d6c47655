#include "engine/app.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "engine/access/log.hpp"
#include "engine/core/trace.hpp"

extern char** environ;

#ifdef __EMSCRIPTEN__
// The page opens links in a new tab (web/library_web.js).
extern "C" void wildcargo_open_url(const char* url);
#endif

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
void openInBrowser(const std::string& url) {
    wildcargo_open_url(url.c_str());
}
#else
void openInBrowser(const std::string& url) {
    if (App::spawnReaped("xdg-open", url) < 0) {
        log().error("could not start xdg-open for " + url);
    }
}
#endif

}  // namespace

App::App() : m_opener(openInBrowser) {}

// Only https: the game's own pages, never a local file, a script or a plain-text address.
bool App::isWebAddress(const std::string& url) {
    if (url.rfind("https://", 0) != 0 || url.size() == 8) {
        return false;
    }
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') {
            return false;
        }
    }
    return true;
}

void App::openURL(const std::string& url) {
    if (!isWebAddress(url)) {
        log().error("refused to open '" + url + "': only https addresses are opened");
        return;
    }
    if (tracing()) {
        trace("link", {{"url", url}});
    }
    ++m_linksOpened;
    m_lastLink = url;
    if (!m_headless && m_opener) {
        m_opener(url);
    }
}

void App::copyToClipboard(const std::string& text) {
    if (tracing()) {
        trace("clipboard", {{"text", text}});
    }
    if (!m_headless && m_clipboard) {
        m_clipboard(text);
    }
}

int App::spawnReaped(const std::string& program, const std::string& argument) {
#ifdef __EMSCRIPTEN__
    (void)program;
    (void)argument;
    return -1;  // a page starts no processes
#else
    // No shell: the argument is passed as it is, whatever it contains.
    pid_t pid = 0;
    std::string name = program;
    std::string arg = argument;
    char* argv[] = {name.data(), arg.data(), nullptr};
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return -1;
    }
    // A waiter per child reaps it whenever it ends, without holding up the frame.
    std::thread([pid] {
        pid_t waited = -1;
        do {
            waited = waitpid(pid, nullptr, 0);
        } while (waited < 0 && errno == EINTR);
    }).detach();
    return pid;
#endif
}

void App::quit() {
    m_quit = true;
    if (tracing()) {
        trace("quit", {});
    }
}

}  // namespace engine
