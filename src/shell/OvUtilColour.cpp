/*
 * Packs four 8-bit channels into two bytes and unpacks them, keeping the high four bits of each.
 * Both directions share one byte order: green and blue first, then alpha and red.
 */
#include "OrvelEngine/shell/OvUtil.h"

#include <cstdint>

namespace OrvelEngine {
namespace {

constexpr std::uint8_t kHighNibble = 0xF0;
constexpr int kNibbleBits = 4;

} // namespace

void Util_Set_A4R4G4B4_Color(void* destination, unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    auto* bytes = static_cast<std::uint8_t*>(destination);
    // r 0x12, g 0x34, b 0x56, a 0x78 are stored as 0x35, 0x71.
    bytes[0] = static_cast<std::uint8_t>((g & kHighNibble) | (b >> kNibbleBits));
    bytes[1] = static_cast<std::uint8_t>((a & kHighNibble) | (r >> kNibbleBits));
}

void Util_Get_A4R4G4B4_Color(const void* source, unsigned char& r, unsigned char& g, unsigned char& b,
                             unsigned char& a) {
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    // The low four bits come back as zero, so a stored 0xFF reads as 0xF0.
    g = bytes[0] & kHighNibble;
    b = static_cast<unsigned char>(bytes[0] << kNibbleBits);
    a = bytes[1] & kHighNibble;
    r = static_cast<unsigned char>(bytes[1] << kNibbleBits);
}

} // namespace OrvelEngine
