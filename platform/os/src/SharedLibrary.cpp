/*
 * Loads an engine library by name and looks up its symbols. The load method first tries the file
 * beside the library that holds this code, then leaves the search to the dynamic loader. A
 * SharedLibrary owns its handle and closes it on destruction, so addresses from symbol must not be
 * used after that.
 */
#include "rk/os/SharedLibrary.h"

#include <dlfcn.h>

#include <cctype>
#include <filesystem>

namespace rk::os {
namespace {

constexpr std::string_view kWindowsSuffix = ".dll";

bool endsWithIgnoringCase(const std::string& text, std::string_view suffix) {
    if (text.size() < suffix.size())
        return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = text[text.size() - suffix.size() + i];
        // Only the text is lowered, so the suffix must be given in lower case.
        if (std::tolower(static_cast<unsigned char>(c)) != suffix[i])
            return false;
    }
    return true;
}

/// The folder of this library, where the build and the installation put the engine beside it.
std::filesystem::path platformFolder() {
    Dl_info info{};
    // The address of a function in this library lets dladdr find the file it was loaded from.
    if (dladdr(reinterpret_cast<void*>(&libraryFileName), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

std::string lastError() {
    const char* error = dlerror();
    return error ? error : "unknown error";
}

} // namespace

// Both "Render.DLL" and "Render" become "libRender.so".
std::string libraryFileName(const std::string& engineName) {
    std::string base = engineName;
    if (endsWithIgnoringCase(base, kWindowsSuffix))
        base.resize(base.size() - kWindowsSuffix.size());
    return "lib" + base + ".so";
}

std::unique_ptr<SharedLibrary> SharedLibrary::load(const std::string& engineName, std::string* reason) {
    const std::string fileName = libraryFileName(engineName);
    std::string failure;
    const std::filesystem::path folder = platformFolder();
    if (!folder.empty()) {
        const std::filesystem::path beside = folder / fileName;
        std::error_code error;
        if (std::filesystem::exists(beside, error)) {
            // RTLD_NOW makes an unresolved function fail here with a reason instead of at its
            // first call. RTLD_LOCAL keeps the engine's symbols out of the lookup for libraries
            // loaded later.
            if (void* handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL))
                return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, beside.string()));
            // The text is saved now because the next dlopen can replace it; `reason` then reports
            // both attempts.
            failure = lastError() + "; ";
        }
    }
    if (void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL))
        return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, fileName));
    if (reason)
        *reason = failure + lastError();
    return nullptr;
}

SharedLibrary::SharedLibrary(void* handle, std::string path) : m_handle(handle), m_path(std::move(path)) {}

SharedLibrary::~SharedLibrary() {
    dlclose(m_handle);
}

void* SharedLibrary::symbol(const std::string& name, std::string* reason) const {
    // Clears an older error, so the text read below belongs to this lookup.
    dlerror();
    void* address = dlsym(m_handle, name.c_str());
    if (!address && reason)
        *reason = lastError();
    return address;
}

} // namespace rk::os
