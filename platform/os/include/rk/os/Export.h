#pragma once
// The export marker of the platform libraries, which build with hidden visibility.

/// Marks a class or function as part of a platform library's interface; classes are exported whole.
#define RK_EXPORT __attribute__((visibility("default")))
