#pragma once
// Heap allocations of the whole process, counted by the benchmark binary's own operator new.

namespace crowdbench {

/// Allocations through operator new since the program started.
long allocationCount();

} // namespace crowdbench
