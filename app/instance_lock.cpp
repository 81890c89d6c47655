/*
 * Holds a file lock for as long as the object lives: the constructor opens, checks and locks, and
 * the destructor closes. Each early return leaves the result at its initial Unusable, with the
 * reason in the message.
 */
#include "app/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace app {

namespace {

std::string errnoText(int err) {
    return std::strerror(err);
}

int openLockFile(const std::filesystem::path& file) {
    int fd = -1;
    do {
        // O_NOFOLLOW makes a link fail with ELOOP, which the caller words specially. O_CLOEXEC
        // keeps a started program from inheriting the descriptor, and with it the lock.
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

InstanceLock::InstanceLock(const std::filesystem::path& dataDir) {
    std::error_code ec;
    // A failure here is not reported by itself; the open below then fails and gives the reason.
    std::filesystem::create_directories(dataDir, ec);
    std::filesystem::path file = dataDir / "instance.lock";
    m_fd = openLockFile(file);
    if (m_fd < 0) {
        // Saved first, because building the message may change errno.
        int err = errno;
        m_problem = file.string() + ": cannot be opened (" +
                    (err == ELOOP ? std::string("it is a link") : errnoText(err)) + ")";
        return;
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_problem = file.string() + ": cannot be used (not a regular file)";
        return;
    }
    int locked = -1;
    do {
        locked = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (locked < 0 && errno == EINTR);
    if (locked == 0) {
        m_result = Result::Held;
    } else if (errno == EWOULDBLOCK) {
        m_result = Result::InUse;
    } else {
        m_problem = file.string() + ": cannot be locked (" + errnoText(errno) + ")";
    }
}

// Closing lets the lock go; the file stays, so a game starting meanwhile locks the same file.
InstanceLock::~InstanceLock() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

}  // namespace app
