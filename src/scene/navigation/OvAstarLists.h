#pragma once
// The search's open and closed sets and its open list.

#include "OrvelEngine/scene/navigation/OvAstar.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace OrvelEngine {

/// The open and the closed bit of each cell index, for indices 0 to kMaxCells - 1. The two bits of a cell share a
/// cache line, since the search asks for both at once.
class OvAstar::CellSets {
public:
    CellSets() : m_words(std::make_unique<Words[]>(kWords)) {}

    void clear() { std::memset(static_cast<void*>(m_words.get()), 0, kWords * sizeof(Words)); }

    bool isOpen(std::int64_t index) const { return test(&Words::open, index); }
    bool isClosed(std::int64_t index) const { return test(&Words::closed, index); }
    void setOpen(std::int64_t index, bool value) { set(&Words::open, index, value); }
    void setClosed(std::int64_t index, bool value) { set(&Words::closed, index, value); }
    /// Takes the cell out of the open set into the closed one.
    void close(std::int64_t index) {
        check(index);
        const std::uint64_t bit = std::uint64_t{1} << (index & kBitMask);
        Words& words = m_words[index >> kWordShift];
        words.open &= ~bit;
        words.closed |= bit;
    }

private:
    struct Words {
        std::uint64_t open;
        std::uint64_t closed;
    };
    using Set = std::uint64_t Words::*;

    static constexpr int kWordShift = 6;
    static constexpr std::int64_t kBitMask = 63;
    static constexpr std::size_t kWords = kMaxCells >> kWordShift;

    static void check(std::int64_t index) {
        if (index < 0 || index >= kMaxCells)
            throw std::out_of_range("invalid bitset<N> position");
    }

    bool test(Set set, std::int64_t index) const {
        check(index);
        return (m_words[index >> kWordShift].*set >> (index & kBitMask)) & 1u;
    }

    void set(Set set, std::int64_t index, bool value) {
        check(index);
        const std::uint64_t bit = std::uint64_t{1} << (index & kBitMask);
        std::uint64_t& word = m_words[index >> kWordShift].*set;
        word = value ? word | bit : word & ~bit;
    }

    std::unique_ptr<Words[]> m_words;
};

/// The open nodes, by their index in the pool, kept as a binary min-heap by f with the exact tie rules routes
/// depend on: new nodes are appended unsorted and only ordered when the best is taken, and an improved node keeps
/// its place. Each entry carries its node's f, so ordering never reaches into the pool.
class OvAstar::OpenList {
public:
    explicit OpenList(int capacity)
        : m_items(std::make_unique<Entry[]>(capacity > 0 ? capacity : 1)),
          m_positions(std::make_unique_for_overwrite<int[]>(capacity > 0 ? capacity : 1)) {}

    void clear() { m_count = 0; }
    bool empty() const { return m_count == 0; }

    void append(int node, int f) {
        m_positions[node] = m_count;
        m_items[m_count++] = {f, node};
    }

    /// A new f for an open node, which stays where it is.
    void changeF(int node, int f) { m_items[m_positions[node]].f = f; }

    /// Takes the node of smallest f. Not for an empty list.
    int takeBest() {
        siftUpInPlace(m_count - 1);
        const int best = m_items[0].node;
        --m_count;
        if (m_count > 0)
            refillTop(m_items[m_count]);
        return best;
    }

private:
    struct Entry {
        int f;
        int node;
    };

    void put(int position, const Entry& entry) {
        m_items[position] = entry;
        m_positions[entry.node] = position;
    }

    /// siftUp of the entry already at `position`, which is left alone when it does not move.
    void siftUpInPlace(int position) {
        const Entry value = m_items[position];
        if (position > 0 && m_items[(position - 1) / 2].f > value.f)
            siftUp(position, value);
    }

    /// Moves `value` up from `hole` while its parent has a strictly greater f.
    void siftUp(int hole, Entry value) {
        while (hole > 0) {
            const int parent = (hole - 1) / 2;
            if (m_items[parent].f <= value.f)
                break;
            put(hole, m_items[parent]);
            hole = parent;
        }
        put(hole, value);
    }

    /// Moves the hole at the top down to the bottom through the smaller children (the right one on a tie),
    /// then puts `value` into it.
    void refillTop(Entry value) {
        const int bottom = m_count;
        const int lastInner = (bottom - 1) / 2;
        int hole = 0;
        int child = 0;
        while (child < lastInner) {
            child = 2 * child + 2;
            // The children of both candidates lie side by side: fetch them while this level is compared.
            __builtin_prefetch(&m_items[2 * child + 1]);
            if (m_items[child].f > m_items[child - 1].f)
                --child;
            put(hole, m_items[child]);
            hole = child;
        }
        if (child == lastInner && bottom % 2 == 0) {
            put(hole, m_items[bottom - 1]);
            hole = bottom - 1;
        }
        siftUp(hole, value);
    }

    std::unique_ptr<Entry[]> m_items;
    /// Where each open node's entry is.
    std::unique_ptr<int[]> m_positions;
    int m_count = 0;
};

} // namespace OrvelEngine
