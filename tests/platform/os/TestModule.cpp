// A library that the loader tests open by name.

#include <rk/os/Export.h>

/// The number the tests expect to read through the loaded library.
extern "C" RK_EXPORT int rkOsTestAnswer() {
    constexpr int kAnswer = 42;
    return kAnswer;
}
