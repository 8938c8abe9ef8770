/*
 * Builds a lookup from file name to the zip archive that holds it, reading only each archive's
 * central directory and unpacking nothing. indexPackages gathers the folder's archives in sorted
 * order, and namesIn finds an archive's end record from the back, then walks the directory entries
 * it points to. Nothing is cached, so each call reads the archives again.
 */
#include "PackageIndex.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace villagelauncher {
namespace {

constexpr std::uint32_t kDirectoryEnd = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::size_t kDirectoryEndBytes = 22;
constexpr std::size_t kEntryBytes = 46;

// Zip numbers are little-endian, so the loop starts at the highest byte: 50 4b 05 06 gives
// 0x06054b50. The caller must keep at + size within bytes.
std::uint32_t read(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

/// The names in the archive's central directory; empty when it has none that can be read.
std::vector<std::string> namesIn(const std::filesystem::path& archive) {
    std::ifstream in(archive, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < kDirectoryEndBytes)
        return {};
    // The end record sits at the end, behind a comment of at most 65535 bytes.
    std::size_t end = bytes.size() - kDirectoryEndBytes;
    while (read(bytes, end, 4) != kDirectoryEnd) {
        if (end == 0 || bytes.size() - end > kDirectoryEndBytes + 0xFFFF)
            return {};
        --end;
    }
    const std::uint32_t count = read(bytes, end + 10, 2);
    std::size_t at = read(bytes, end + 16, 4);
    std::vector<std::string> names;
    for (std::uint32_t entry = 0; entry < count; ++entry) {
        // The directory must end before the end record; one bad entry discards the names already
        // gathered.
        if (at + kEntryBytes > end || read(bytes, at, 4) != kDirectoryEntry)
            return {};
        const std::size_t nameBytes = read(bytes, at + 28, 2);
        // Name, extra field and comment follow the fixed 46 bytes, so lengths 5, 0 and 0 put the
        // next entry 51 bytes on.
        const std::size_t skipped = nameBytes + read(bytes, at + 30, 2) + read(bytes, at + 32, 2);
        if (at + kEntryBytes + skipped > end)
            return {};
        names.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at + kEntryBytes),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + kEntryBytes + nameBytes));
        at += kEntryBytes + skipped;
    }
    return names;
}

} // namespace

std::map<std::string, std::string> indexPackages(const std::filesystem::path& folder) {
    // Directory iteration has no set order; the sorted set makes try_emplace below keep the same
    // archive on every run.
    std::set<std::filesystem::path> archives;
    // With the error code, a folder that cannot be opened gives an empty index instead of
    // throwing.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".zip")
            archives.insert(std::filesystem::absolute(entry.path()));
    std::map<std::string, std::string> index;
    for (const auto& archive : archives)
        for (const std::string& name : namesIn(archive))
            index.try_emplace(name, archive.string());
    return index;
}

} // namespace villagelauncher
