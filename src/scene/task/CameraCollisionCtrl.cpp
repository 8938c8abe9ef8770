/*
 * Keeps the arc camera from ending up behind terrain or scene objects, or sinking into the ground.
 * Each update casts a ray from the look-at point towards the supposed camera position and shortens
 * the wanted distance to the nearest hit. It then tries that place out on the camera, moving the
 * trial nearer or higher while the lower view corners are below the terrain. The result is handed
 * to the arc camera, which does the actual move.
 */
#include "OrvelEngine/scene/task/SceneTask.h"

#include "OrvelEngine/character/OvCharacter.h"
#include "OrvelEngine/character/OvCharacterDesc.h"
#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/scene/camera/OvArcCamera.h"
#include "ScenarioState.h"

#include <rk/render/CCameraMgr.h>
#include <rk/render/CObjectDraw.h>

#include <OgreCamera.h>

#include <algorithm>

namespace OrvelEngine {
namespace {

/// The look-at point is kept this far above the ground.
constexpr float kAboveGround = 0.1f;
/// The rays start this share of the near-clip distance in front of the camera.
constexpr float kCornerRayStart = 0.2f;

/// The world-space corners as Ogre gives them: near top-right, top-left, bottom-left, bottom-right, then far.
enum Corner { TopRight = 0, TopLeft = 1, BottomLeft = 2, BottomRight = 3, Far = 4 };

} // namespace

void CameraCollisionCtrl::updateTask(SceneTaskInterface* tasks, float /*seconds*/) {
    OvCharacter* character = tasks->getControlledCharacter();
    OvScene* scene = tasks->getScene();
    OvArcCamera* arc = tasks->getArcCamera();
    if (!character || !scene || task::scenarioInPlay(scene) || !arc)
        return;
    Ogre::Camera* camera = arc->getCamera();
    // A negative value means that no distance has been taken yet. Once taken, it is kept, so the
    // camera can go back out when the obstacle is gone.
    if (m_wantedDistance < 0.0f)
        m_wantedDistance = arc->getRealDistance();

    Ogre::Vector3 lookAt = arc->getLookAt();
    const float ground = scene->getTerrainHeight(lookAt.x, lookAt.z, /*exact=*/false);
    // Only the local copy is raised, so that the ray does not start in or under the ground.
    if (ground >= lookAt.y)
        lookAt.y = ground + kAboveGround;
    // The direction runs from the look-at point outwards, so distances along it are camera
    // distances.
    const Ogre::Vector3 direction = (arc->getSupposePosition() - lookAt).normalisedCopy();
    Ogre::Vector3 reference = character->getPosition();
    if (const OvCharacterDesc* desc = character->getDesc())
        reference.y += (desc->BoundsRadius.y + desc->BoundsOffset.y) * 0.5f;

    const float hit = getNearestIntersection(camera, lookAt, direction, reference);
    // With 8 wanted, a hit at 5 gives 5, while no hit (-1) gives 8. The upward offset is likewise
    // kept only while something is in the way.
    float distance = hit > 0.0f ? std::min(m_wantedDistance, hit) : m_wantedDistance;
    float up = hit > 0.0f ? arc->getUpOffset() : 0.0f;

    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    arc->getDistanceRange(minDistance, maxDistance);
    // The camera may be null, in which case no trial is made. The pass limit ends the search even
    // if no clear place is found.
    for (int pass = 0; camera && pass < kMaxPasses; ++pass) {
        if (distance <= kMinTrialDistance) {
            distance = kMinTrialDistance;
            break;
        }
        const Ogre::Vector3 trial = lookAt + direction * distance + Ogre::Vector3(0.0f, up, 0.0f);
        const Ogre::Vector3 formerPosition = camera->getPosition();
        const Ogre::Vector3 formerDirection = camera->getDirection();
        // The real camera is moved only to have Ogre work out the corners for the trial place, and
        // is put back before anything else uses it.
        camera->setPosition(trial);
        camera->setDirection((trial - lookAt).normalisedCopy());
        CornerRays rays;
        getNearClipFrustumCornerRay(*camera, rays);
        camera->setPosition(formerPosition);
        camera->setDirection(formerDirection);

        const auto collides = [&](const std::pair<Ogre::Vector3, float>& ray) {
            const Ogre::Vector3 tip = trial + ray.first * ray.second;
            // A corner collides when the ground at its x and z is higher than the corner itself.
            return scene->getTerrainHeight(tip.x, tip.z, /*exact=*/false) > tip.y;
        };
        // Entries 0 and 1 are the two bottom corners, as ordered in getNearClipFrustumCornerRay.
        // The top ones are not tested.
        if (!collides(rays[0]) && !collides(rays[1]))
            break;
        // minDistance only chooses between moving nearer and moving up. It is not the lower limit
        // of the final distance.
        if (arc->getRealDistance() > minDistance)
            distance -= kStep;
        else
            up += kStep;
    }
    arc->setDistanceSpeed(1.0f, 0.05f);
    arc->setUpOffset(up);
    // The inner max keeps the upper limit from falling below 0, since std::clamp is undefined when
    // its limits are reversed.
    arc->forceSetDistance(std::clamp(distance, 0.0f, std::max(0.0f, maxDistance)), /*immediate=*/false);
}

// Fills four pairs of unit direction and length, bottom corners first. The direction aims at the
// far corner from slightly in front of the camera, while the length is the distance from the
// camera position to the near corner.
void CameraCollisionCtrl::getNearClipFrustumCornerRay(const Ogre::Camera& camera, CornerRays& rays) {
    const Ogre::Vector3* corners = camera.getWorldSpaceCorners();
    const Ogre::Vector3 position = camera.getDerivedPosition();
    const Ogre::Vector3 start =
        position + camera.getDerivedDirection() * (kCornerRayStart * camera.getNearClipDistance());
    const Corner order[4] = {BottomLeft, BottomRight, TopLeft, TopRight};
    for (int i = 0; i < 4; ++i) {
        // Far corners follow the near ones in the same order, so BottomLeft (2) has its far corner
        // at 4 + 2 = 6.
        rays[i].first = (corners[Far + order[i]] - start).normalisedCopy();
        rays[i].second = (corners[order[i]] - position).length();
    }
}

// Returns the distance along the ray to the nearer of the terrain and object hits, or -1 when
// there is none or no camera. The caller tests for a value above 0.
float CameraCollisionCtrl::getNearestIntersection(const Ogre::Camera* camera, const Ogre::Vector3& origin,
                                                  const Ogre::Vector3& direction, const Ogre::Vector3& reference) {
    if (!camera)
        return -1.0f;
    const Ogre::Ray ray(origin, direction);
    float terrainDistance = CCameraMgr::kNoHitDistance;
    bool terrainHit = false;
    if (CCameraMgr* cameras = CCameraMgr::Instance()) {
        terrainHit = cameras->GetTerrainPickByRay(ray, terrainDistance);
        const float limit = (camera->getDerivedPosition() - reference).length();
        // This moves on to the farthest terrain hit that is still closer than the limit, the
        // distance from camera to reference point. With a first hit at 2, picks of 2, 5 and 9 and
        // a limit of 7, the result is 5. If no pick qualifies, the first hit stands.
        for (const float distance : cameras->GetTerrainPickDistances())
            if (distance > terrainDistance && distance < limit)
                terrainDistance = distance;
    }
    float objectDistance = CCameraMgr::kNoHitDistance;
    const bool objectHit =
        CObjectDraw::Instance() && CObjectDraw::Instance()->GetRayPickSceneObject(ray, objectDistance);
    if (terrainHit && objectHit)
        return std::min(terrainDistance, objectDistance);
    if (terrainHit)
        return terrainDistance;
    if (objectHit)
        return objectDistance;
    return -1.0f;
}

} // namespace OrvelEngine
