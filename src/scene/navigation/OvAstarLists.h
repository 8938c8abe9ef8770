#pragma once
// The search's open and closed sets and its open list.

#include "OrvelEngine/scene/navigation/OvAstar.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace OrvelEngine {

/// One bit per cell index, for indices 0 to kMaxCells - 1.
class OvAstar::CellSet {
public:
    CellSet() : m_words(std::make_unique<std::uint64_t[]>(kWords)) {}

    void clear() { std::memset(m_words.get(), 0, kWords * sizeof(std::uint64_t)); }

    bool test(std::int64_t index) const {
        check(index);
        return (m_words[index >> kWordShift] >> (index & kBitMask)) & 1u;
    }

    void set(std::int64_t index, bool value) {
        check(index);
        const std::uint64_t bit = std::uint64_t{1} << (index & kBitMask);
        if (value)
            m_words[index >> kWordShift] |= bit;
        else
            m_words[index >> kWordShift] &= ~bit;
    }

private:
    static constexpr int kWordShift = 6;
    static constexpr std::int64_t kBitMask = 63;
    static constexpr std::size_t kWords = kMaxCells >> kWordShift;

    static void check(std::int64_t index) {
        if (index < 0 || index >= kMaxCells)
            throw std::out_of_range("invalid bitset<N> position");
    }

    std::unique_ptr<std::uint64_t[]> m_words;
};

/// Node pointers kept as a binary min-heap by f, with the exact tie rules routes depend on: new nodes are
/// appended unsorted and only ordered when the best is taken.
class OvAstar::OpenList {
public:
    explicit OpenList(int capacity) : m_items(std::make_unique<SAstarNode*[]>(capacity > 0 ? capacity : 1)) {}

    void clear() { m_count = 0; }
    bool empty() const { return m_count == 0; }
    void append(SAstarNode* node) { m_items[m_count++] = node; }

    /// Takes the node of smallest f. Not for an empty list.
    SAstarNode* takeBest() {
        siftUp(m_count - 1, m_items[m_count - 1]);
        SAstarNode* const best = m_items[0];
        --m_count;
        if (m_count > 0)
            refillTop(m_items[m_count]);
        return best;
    }

private:
    /// Moves `value` up from `hole` while its parent has a strictly greater f.
    void siftUp(int hole, SAstarNode* value) {
        const int f = value->f();
        while (hole > 0) {
            const int parent = (hole - 1) / 2;
            if (m_items[parent]->f() <= f)
                break;
            m_items[hole] = m_items[parent];
            hole = parent;
        }
        m_items[hole] = value;
    }

    /// Moves the hole at the top down to the bottom through the smaller children (the right one on a tie),
    /// then puts `value` into it.
    void refillTop(SAstarNode* value) {
        const int bottom = m_count;
        const int lastInner = (bottom - 1) / 2;
        int hole = 0;
        int child = 0;
        while (child < lastInner) {
            child = 2 * child + 2;
            if (m_items[child]->f() > m_items[child - 1]->f())
                --child;
            m_items[hole] = m_items[child];
            hole = child;
        }
        if (child == lastInner && bottom % 2 == 0) {
            m_items[hole] = m_items[bottom - 1];
            hole = bottom - 1;
        }
        siftUp(hole, value);
    }

    std::unique_ptr<SAstarNode*[]> m_items;
    int m_count = 0;
};

} // namespace OrvelEngine
