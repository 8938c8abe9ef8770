#pragma once
// The dependence list: the further files that each model file and each material needs.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreSingleton.h>

#include <map>
#include <vector>

namespace OrvelEngine {

/// The further resource files that model files and materials need, read from a dependence-list file,
/// so that a missing model's or material's files can be asked for together with it.
/// Created and destroyed by the singleton manager; host thread only.
///
/// The file is little-endian without header: a 32-bit mesh count, that many entries, a 32-bit
/// material count and that many entries. An entry is a 16-bit name length and the name's bytes, a
/// 16-bit dependency count, then each dependency as a 16-bit length and its bytes. A count of 0 or
/// less means none; a name ends at its first zero byte, if it holds one.
class OV_EXPORT OvMiniResDependceManager : public Ogre::Singleton<OvMiniResDependceManager> {
public:
    using DependsTable = std::map<String, std::vector<String>>;

    OvMiniResDependceManager();
    ~OvMiniResDependceManager();
    OvMiniResDependceManager(const OvMiniResDependceManager&) = delete;
    OvMiniResDependceManager& operator=(const OvMiniResDependceManager&) = delete;

    static OvMiniResDependceManager& getSingleton();
    static OvMiniResDependceManager* getSingletonPtr();

    /// Reads the file, found in any resource group whatever the letter case of its name, and appends
    /// its dependencies to the lists already held: the tables are not emptied first, so loading a
    /// file twice lists each dependency twice. An entry without dependencies adds no name.
    /// False, with one log line, when the file cannot be opened, holds a negative length or ends
    /// before its counts say; what was read before the fault stays. Nothing is shown to the user.
    bool LoadFileMeshDepends(const String& fileName);

    /// The dependencies of a model file. The name is lower-cased before the lookup, so a name
    /// stored with capitals is never found. False, with `out` untouched, for a name without a list.
    bool GetMeshDependsByName(const String& name, std::vector<String>& out) const;
    /// The dependencies of a material, looked up as `GetMeshDependsByName` does.
    bool GetMaterialDependsByName(const String& name, std::vector<String>& out) const;

private:
    DependsTable m_meshDepends;
    DependsTable m_materialDepends;
};

} // namespace OrvelEngine
