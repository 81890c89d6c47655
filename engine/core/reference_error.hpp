#pragma once
// The one error a behaviour can run into at run time: a reference that is unbound, dead or
// lacks the part asked of it. The runtime catches it at the behaviour's entry point and logs it.

#include <stdexcept>
#include <string>

namespace engine {

class ReferenceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
