#pragma once
// Writes resource packages as the launcher delivers them: zip archives, here with every file stored as it is.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace launchertest {

/// A file of a package: its name inside the archive and its bytes.
using PackageFile = std::pair<std::string, std::string>;

/// Writes a zip archive of the files, uncompressed.
void writePackage(const std::filesystem::path& archive, const std::vector<PackageFile>& files);

} // namespace launchertest
