#pragma once
// Pauses LeakSanitizer while a GL window is open: the GL driver keeps allocations for the life
// of the process (some from modules it has unloaded by exit), which are not ours to free. It
// covers what the test's thread allocates.

#if defined(__SANITIZE_ADDRESS__)
#define WC_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WC_LEAK_CHECKS 1
#endif
#endif
#ifdef WC_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace testing_support {

class LeakChecksOff {
  public:
#ifdef WC_LEAK_CHECKS
    LeakChecksOff() {
        __lsan_disable();
    }
    ~LeakChecksOff() {
        __lsan_enable();
    }
    LeakChecksOff(const LeakChecksOff&) = delete;
    LeakChecksOff& operator=(const LeakChecksOff&) = delete;
#endif
};

}  // namespace testing_support
