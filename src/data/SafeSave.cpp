#include "data/SafeSave.h"

#include "data/DataLog.h"
#include "data/ResourceLookup.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <random>

namespace OrvelEngine::data {
namespace {

/// Attempts at finding a temporary name nobody else holds.
constexpr int kTemporaryNameAttempts = 16;

/// Creates a temporary file beside `target` that did not exist before; null when none can be made.
std::FILE* createTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        temporary = target;
        temporary += ".tmp" + std::to_string(seed() % 100000) + "-" + std::to_string(counter++);
        // "x": fails rather than reuse a file that exists.
        if (std::FILE* file = std::fopen(temporary.c_str(), "wbx"))
            return file;
    }
    return nullptr;
}

bool writeAll(std::FILE* file, std::string_view bytes) {
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    return written && flushed && closed;
}

} // namespace

bool saveReplacing(const String& pathText, std::string_view bytes) {
    const std::filesystem::path target(withForwardSlashes(pathText));
    std::filesystem::path temporary;
    std::FILE* file = createTemporary(target, temporary);
    if (!file) {
        logDataProblem(pathText, "cannot create a file in its folder");
        return false;
    }
    std::error_code error;
    const bool written = writeAll(file, bytes);
    // The new file keeps the access rights of the one it replaces.
    const std::filesystem::file_status old = std::filesystem::status(target, error);
    if (written && std::filesystem::exists(old))
        std::filesystem::permissions(temporary, old.permissions(), error);
    if (!written) {
        std::filesystem::remove(temporary, error);
        logDataProblem(pathText, "writing failed; the old file is kept");
        return false;
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        logDataProblem(pathText, "cannot replace the file: " + error.message());
        return false;
    }
    return true;
}

} // namespace OrvelEngine::data
