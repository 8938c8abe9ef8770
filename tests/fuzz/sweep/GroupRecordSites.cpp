/*
 * Finds the numbers in a group record and writes test values over them. Walker goes through the
 * bytes from the front, since strings, counts and lengths decide where the next field lies, and
 * notes each number's offset as it passes. withRecordNumber runs that walk on the untouched bytes
 * and overwrites the matching numbers in a copy, which keeps its length, so the offsets stay
 * right.
 */
#include "GroupRecordSites.h"

#include "NumberSites.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace badinput {

namespace {
// The two object types that carry data after their type number; for others the walk goes straight
// on.
constexpr std::uint16_t kParticleSystem = 0x1005;
constexpr std::uint16_t kBillboardSet = 0x1006;
/// Deeper trees than the reader takes are not walked.
constexpr int kMaxDepth = 64;

/// Reads the record's layout from the front, noting each number on the way.
class Walker {
public:
    explicit Walker(const std::string& bytes) : m_bytes(bytes) {}

    // Each step returns false when the bytes run out, which ends the walk; the numbers noted up to
    // then are still returned.
    std::vector<RecordNumber> walk() {
        if (!text() || !skip(4) || !number("animation type", 1, true) || !skip(2) || !number("play speed", 1, false) ||
            !skip(3) || !text() || !node(0))
            return m_found;
        std::uint16_t effects = 0;
        if (!whole(effects))
            return m_found;
        for (std::uint16_t i = 0; i < effects; ++i)
            if (!text() || !text() || !text() || !skip(1) || !number("effect scale", 1, false) ||
                !number("effect depth bias", 1, false))
                break;
        return m_found;
    }

private:
    bool node(int depth) {
        std::uint16_t objects = 0, children = 0;
        // The root is depth 0, so nodes down to depth 64 are read and one at 65 ends the walk.
        if (depth > kMaxDepth || !text() || !text() || !number("node position", 3, false) ||
            !number("node orientation", 4, false) || !number("node scale", 3, false) || !whole(objects))
            return false;
        for (std::uint16_t i = 0; i < objects; ++i) {
            std::uint16_t type = 0;
            if (!skip(1) || !whole(type))
                return false;
            if (type == kParticleSystem && !text())
                return false;
            if (type == kBillboardSet && !board())
                return false;
        }
        if (!whole(children))
            return false;
        // Children follow their parent directly, so a child that fails leaves no known place to go
        // on from.
        for (std::uint16_t i = 0; i < children; ++i)
            if (!node(depth + 1))
                return false;
        return true;
    }

    bool board() {
        std::uint32_t length = 0;
        if (!number("board offset", 3, false) || !number("board width", 1, false) ||
            !number("board height", 1, false) || !number("board kind", 1, true) || m_at + 4 > m_bytes.size())
            return false;
        // Copied out, as the offset need not be aligned for a 32-bit read.
        std::memcpy(&length, m_bytes.data() + m_at, 4);
        return skip(4) && skip(length);
    }

    // A string runs up to its newline, and the next field starts after that.
    bool text() {
        const std::size_t end = m_bytes.find('\n', m_at);
        if (end == std::string::npos)
            return false;
        m_at = end + 1;
        return true;
    }

    bool whole(std::uint16_t& value) {
        if (m_at + 2 > m_bytes.size())
            return false;
        std::memcpy(&value, m_bytes.data() + m_at, 2);
        m_at += 2;
        return true;
    }

    // Notes a number only if all its bytes are there. A whole number takes 2 bytes whatever its
    // components; a float vector of 3 takes 12.
    bool number(const char* name, int components, bool isWhole) {
        const std::size_t size = isWhole ? 2 : 4 * static_cast<std::size_t>(components);
        if (m_at + size > m_bytes.size())
            return false;
        m_found.push_back({name, m_at, components, isWhole});
        m_at += size;
        return true;
    }

    bool skip(std::size_t count) {
        if (m_at + count > m_bytes.size())
            return false;
        m_at += count;
        return true;
    }

    const std::string& m_bytes;
    std::size_t m_at = 0;
    std::vector<RecordNumber> m_found;
};

// Replaces as many bytes as it writes, which is what keeps later offsets valid.
void put(std::string& bytes, std::size_t at, const void* value, std::size_t size) {
    bytes.replace(at, size, static_cast<const char*>(value), size);
}
} // namespace

std::vector<RecordNumber> recordNumbers(const std::string& bytes) {
    return Walker(bytes).walk();
}

std::string withRecordNumber(const std::string& bytes, const std::string& name, int component, double value) {
    std::string result = bytes;
    for (const RecordNumber& number : recordNumbers(bytes)) {
        if (number.name != name)
            continue;
        if (number.whole) {
            // A fraction, an infinity or a NaN has no 16-bit form, so the number stays as it was.
            if (std::floor(value) != value || !std::isfinite(value))
                continue;
            // Only the low 16 bits are kept: 70000 becomes 4464 and -1 becomes 65535.
            const auto cut = static_cast<std::uint16_t>(static_cast<std::int64_t>(value) & 0xFFFF);
            put(result, number.offset, &cut, sizeof cut);
            continue;
        }
        const auto single = static_cast<float>(value);
        for (int i = 0; i < number.components; ++i)
            if (component == kEveryComponent || component == i)
                put(result, number.offset + 4 * static_cast<std::size_t>(i), &single, sizeof single);
    }
    return result;
}

} // namespace badinput
