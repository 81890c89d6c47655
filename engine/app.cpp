#include "engine/app.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/engine.hpp"

extern char** environ;

namespace engine {

bool App::isWebAddress(const std::string& url) {
    auto startsWith = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
    if (!startsWith("https://") && !startsWith("http://")) {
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
        log().error("refused to open '" + url + "': only http and https addresses are opened");
        return;
    }
    if (tracing()) {
        trace("link", {{"url", url}});
    }
    if (m_headless) {
        return;
    }
    // No shell: the address is one argument of xdg-open, whatever it contains.
    pid_t pid = 0;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        log().error("could not start xdg-open for " + url);
    }
}

void App::quit() {
    m_quit = true;
    if (tracing()) {
        trace("quit", {});
    }
}

}  // namespace engine
