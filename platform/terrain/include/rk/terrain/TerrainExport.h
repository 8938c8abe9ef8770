#pragma once
// The export marker of the terrain library, which builds with hidden visibility.

#ifndef RK_EXPORT
/// Marks a class or function as part of a platform library's interface; classes are exported whole.
#define RK_EXPORT __attribute__((visibility("default")))
#endif
