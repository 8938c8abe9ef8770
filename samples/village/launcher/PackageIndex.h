#pragma once
// Which package of the launcher's folder holds which file.

#include <filesystem>
#include <map>
#include <string>

namespace villagelauncher {

/// File name inside a package to the package's absolute path, for every zip archive of the folder (not its
/// sub-folders). Of two packages holding one name, the first in name order is kept. An archive that cannot be read
/// is left out.
std::map<std::string, std::string> indexPackages(const std::filesystem::path& folder);

} // namespace villagelauncher
