#pragma once
// One game per data directory: an exclusive flock on `instance.lock` there, held for the run.
// Two games on one folder would each save over the other's progress.

#include <filesystem>
#include <string>

namespace app {

class InstanceLock {
  public:
    enum class Result {
        Held,     // this game has the folder
        InUse,    // another game holds it
        Unusable  // no lock could be made (the message says why); the game may run without it
    };

    // Creates the folder if it is missing, then takes the lock without waiting for it. The
    // lock file is never followed through a link.
    explicit InstanceLock(const std::filesystem::path& dataDir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result result() const { return m_result; }
    // Why the lock is unusable; empty otherwise.
    const std::string& problem() const { return m_problem; }

  private:
    int m_fd = -1;
    Result m_result = Result::Unusable;
    std::string m_problem;
};

}  // namespace app
