#pragma once
// Pushes a benchmark's data out of the processor's caches between iterations, for work that a program does once,
// long after it last touched the data (a teardown), rather than over and over on data it keeps in the cache.

namespace rkbench {

/// Writes and reads a buffer of twice the last cache level (64 MB at least); call it while timing is paused.
void evictCaches();

} // namespace rkbench
