#pragma once
// Free functions the engine shares and exports to its host: picking and projection, resource set-up,
// curve sampling, frame-time smoothing, render capabilities, 16-bit colours and node visiting.
// Host thread only, like the Ogre objects they touch.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreCommon.h>
#include <OgreVector.h>

namespace OrvelEngine {

/// Extensions of resource names. Loaders rewrite model names from ".mesh" and ".grp" to ".mdl" and
/// skeleton names from ".skeleton" to ".skl" before they ask for the file.
inline const String kSkeletonExtension = ".skeleton";
inline const String kSklExtension = ".skl";
inline const String kMeshExtension = ".mesh";
inline const String kGroupExtension = ".grp";
inline const String kModelExtension = ".mdl";

/// A point on the screen, in pixels from the viewport's top left corner.
struct POINT {
    long x;
    long y;
};

/// The ray through pixel (x, y) of the camera's viewport, written into origin and direction.
/// Both stay unchanged when the camera has no viewport or it has no area.
OV_EXPORT void OvUtil_getPickRay(Ogre::Camera* camera, int x, int y, Ogre::Vector3& origin, Ogre::Vector3& direction);

/// Projects a world position to viewport pixels: x grows to the right, y downwards, each truncated
/// toward zero. False, with the point unchanged, for a position on or behind the camera's plane
/// (clip w <= 0) or a camera without a viewport.
OV_EXPORT bool OvUtil_World2ScreenPosition(const Ogre::Camera* camera, const Ogre::Vector3& position, POINT& point);

/// Projects a world position to normalised device x and y (-1 to 1 on screen, y upwards).
/// False, with the vector unchanged, for a position on or behind the camera's plane (clip w <= 0).
OV_EXPORT bool OvUtil_World2ScreenPosition(const Ogre::Camera* camera, const Ogre::Vector3& position,
                                           Ogre::Vector2& screen);

/// Registers resource locations from a configuration file ("\t:=" separators): each section is a
/// resource group, each entry an archive type and location. Outside the section "Bootstrap" every
/// folder below a location is added as a location too, except those whose joined path contains one
/// of the engine's fixed excluded folders. Locations may be written with backslashes. A file or an
/// archive that cannot be read is logged and passed over.
OV_EXPORT void OvUtil_SetupResources(const String& fileName);

/// Samples a uniform cubic B-spline through `count` control vertices. Each of the count - 3
/// segments gives steps - 1 points (the end point of the last segment is not written); point k of
/// a segment goes `k * stride` floats after the segment's start, and segments follow one another
/// every (steps - 1) * stride floats (stride 3 for a packed array). `pointCount`, when given,
/// receives the number of points. Returns -1 for fewer than 4 vertices or steps below 1, 1 when
/// `output` is null (only the count is given), 0 when the points were written.
OV_EXPORT int BSplineCurveCV(int count, const Ogre::Vector3* controlVertices, Ogre::Vector3* output, int* pointCount,
                             int steps, int stride);

/// The mean of the last `windowLength` frame times in seconds, each clamped to 0.2 s, including
/// this one. One history for the whole process; after the window shrinks it loses one old entry
/// a call. A window below 1 counts as 1.
OV_EXPORT float OvUtil_FrameTimeSmooth(int windowLength, float frameTime);

/// On the terrain scene manager, switches its ground to low-quality texture filtering for quality 0
/// and back to full quality otherwise, then reapplies its materials. Any other scene manager is left
/// alone.
OV_EXPORT void Util_SetTextureFilterQuality(Ogre::SceneManager* sceneManager, int quality);

/// From the current render system: how many render targets it can draw at once, and whether
/// they may differ in bit depth. Both stay unchanged without a root or a render system.
OV_EXPORT void Util_CheckMRTSupport(int& multipleRenderTargets, bool& differentBitDepths);

/// Packs the high four bits of each channel into an A4R4G4B4 colour of two bytes at `destination`:
/// first byte G then B, second byte A then R (high nibble first). Note the argument order R, G, B, A.
OV_EXPORT void Util_Set_A4R4G4B4_Color(void* destination, unsigned char r, unsigned char g, unsigned char b,
                                       unsigned char a);

/// Unpacks an A4R4G4B4 colour: each channel's four bits in the high nibble, the low nibble 0.
OV_EXPORT void Util_Get_A4R4G4B4_Color(const void* source, unsigned char& r, unsigned char& g, unsigned char& b,
                                       unsigned char& a);

/// Called for each node of a tree; true goes on into the node's children, false skips them.
using OvNodeVisitor = bool (*)(Ogre::Node* node, void* userData);

/// Calls `visitor` on `node` and, while it answers true, on the node's children in index order,
/// depth first. A false answer prunes that node's subtree only.
OV_EXPORT void _visitNodeTree(Ogre::Node* node, OvNodeVisitor visitor, void* userData);

// Texture filtering is left to the render system's defaults: these two belong to the interface
// and do nothing.

/// Does nothing.
OV_EXPORT void Util_SetupDefaultTextureFiltering(Ogre::FilterOptions minFilter, Ogre::FilterOptions magFilter,
                                                 Ogre::FilterOptions mipFilter);
/// Does nothing; the three outputs stay unchanged.
OV_EXPORT void Util_GetDefaultTextureFiltering(Ogre::FilterOptions& minFilter, Ogre::FilterOptions& magFilter,
                                               Ogre::FilterOptions& mipFilter);

} // namespace OrvelEngine
