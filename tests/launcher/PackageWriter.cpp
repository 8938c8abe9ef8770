/*
 * Builds a zip archive in memory and writes it in one go. Each file adds a local header and its
 * bytes to one string and a central header to another; the end record then gives the size and
 * place of the central directory. Counts, sizes and offsets go into plain 16 and 32 bit fields
 * without a range check, so a package has to fit them.
 */
#include "PackageWriter.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace launchertest {
namespace {

// Written lowest byte first, this signature becomes 50 4B 03 04, which begins with the letters PK.
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kDirectoryEnd = 0x06054b50;
constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kFirstDosDate = 0x21; // 1 January 1980

std::uint32_t crc32(const std::string& bytes) {
    // Built on the first call and then reused. Entry n is the result of eight single-bit steps on
    // n, so the loop below handles a whole byte with one lookup.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    // The final inversion undoes the starting value for empty content, whose checksum is therefore
    // 0.
    return crc ^ 0xFFFFFFFFu;
}

void put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The fields that the local and the central header share, from the version needed to the name's length.
void putCommon(std::string& out, const PackageFile& file) {
    put16(out, kVersion);
    put16(out, 0); // flags
    put16(out, kStored);
    put16(out, 0); // time
    put16(out, kFirstDosDate);
    put32(out, crc32(file.second));
    // Compressed and uncompressed size are equal because the bytes are stored as they are.
    put32(out, static_cast<std::uint32_t>(file.second.size()));
    put32(out, static_cast<std::uint32_t>(file.second.size()));
    put16(out, static_cast<std::uint32_t>(file.first.size()));
}

} // namespace

void writePackage(const std::filesystem::path& archive, const std::vector<PackageFile>& files) {
    std::string body;
    std::string directory;
    for (const PackageFile& file : files) {
        // Taken before the local header is appended, so it points at that header. With a first
        // file "a.txt" of 10 bytes the second offset is 30 + 5 + 10 = 45.
        const auto offset = static_cast<std::uint32_t>(body.size());
        put32(body, kLocalHeader);
        putCommon(body, file);
        put16(body, 0); // extra field
        body += file.first + file.second;

        put32(directory, kCentralHeader);
        put16(directory, kVersion); // made by
        putCommon(directory, file);
        put16(directory, 0); // extra field
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory += file.first;
    }
    std::string end;
    put32(end, kDirectoryEnd);
    put16(end, 0);
    put16(end, 0);
    // The same count goes in twice, for this disk and for the whole archive, as there is just one
    // disk.
    put16(end, static_cast<std::uint32_t>(files.size()));
    put16(end, static_cast<std::uint32_t>(files.size()));
    put32(end, static_cast<std::uint32_t>(directory.size()));
    // The directory directly follows the body, so the body's size is the directory's offset.
    put32(end, static_cast<std::uint32_t>(body.size()));
    put16(end, 0); // comment

    // Binary mode keeps newline bytes from being translated, which would shift the offsets and
    // spoil the checksums.
    std::ofstream out(archive, std::ios::binary);
    out << body << directory << end;
    // A failed open ends up here too, since a failed stream ignores the writes and stays failed.
    if (!out)
        throw std::runtime_error("cannot write the package " + archive.string());
}

} // namespace launchertest
