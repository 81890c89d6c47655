#pragma once
// Running out of memory while reading a file: not a fault of the file, so loaders let it through
// as this (a std::bad_alloc naming what was being read) instead of reporting bad content.

#include <new>
#include <string>
#include <utility>

namespace engine {

class OutOfMemory : public std::bad_alloc {
  public:
    // `what` is the whole message, e.g. "out of memory while reading content/x.json".
    explicit OutOfMemory(std::string what) : m_what(std::move(what)) {}
    const char* what() const noexcept override { return m_what.c_str(); }

  private:
    std::string m_what;
};

// Runs `read`; a std::bad_alloc from it comes out as OutOfMemory naming `shown`, the file read
// (the innermost file named wins).
template <class Read>
decltype(auto) namingOutOfMemory(const std::string& shown, Read&& read) {
    try {
        return std::forward<Read>(read)();
    } catch (const OutOfMemory&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw OutOfMemory("out of memory while reading " + shown);
    }
}

}  // namespace engine
