#pragma once
// Where a group record holds numbers: the places, turns and sizes of its nodes and billboards, its play speed and
// its effects' scales, found by walking the record's layout. Counts and lengths, which give the layout itself, are
// left to the byte damage of the other harness.

#include <cstddef>
#include <string>
#include <vector>

namespace badinput {

struct RecordNumber {
    /// What the number is, the same for each node or billboard: "node position", "board width", ...
    std::string name;
    std::size_t offset = 0;
    /// 1, 3 (a vector) or 4 (a quaternion, x y z w).
    int components = 1;
    /// A 16-bit whole number rather than a float.
    bool whole = false;
};

/// Every number of the record's bytes, in file order; stops where the bytes stop making sense.
std::vector<RecordNumber> recordNumbers(const std::string& bytes);

/// The bytes with `value` in component `component` (every one for kEveryComponent) of each number of that name.
/// A whole number takes the value cut to 16 bits; a value that is not whole leaves it.
std::string withRecordNumber(const std::string& bytes, const std::string& name, int component, double value);

} // namespace badinput
