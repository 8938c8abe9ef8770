// The sweep's host-call units: each public call that takes a speed, a scale, an angle, a duration, a distance or
// a field of view from the host, given each host value on a live character, camera, group and effect, and then
// frames as a host runs them.
#include "SweepWorld.h"

#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/effect/OvCharacterEffect.h>
#include <OrvelEngine/effect/OvEffectExSystem.h>
#include <OrvelEngine/scene/camera/OvArcCamera.h>
#include <OrvelEngine/scene/camera/OvCameraShockManager.h>
#include <OrvelEngine/scene/camera/OvFlyCamera.h>
#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/scene/group/OvGroupResource.h>

#include <rk/effects/OrvelEffect.h>

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <sstream>

namespace badinput {

namespace {
using OrvelEngine::OvCharacter;
using Vector3 = Ogre::Vector3;

// Frames after a call, so that a value that was only stored at first gets used.
constexpr int kFramesACall = 5;
constexpr float kGravity = 9.8f;
constexpr float kSpeed = 10.0f;
constexpr unsigned int kShock = 1;
/// The village's bolt: it flies from its source's hand to its target.
constexpr unsigned int kBolt = 2;
// The middle of things for these units: the orbit camera looks here, the tree stands here and the
// bolts start here.
const Vector3 kSpot(250.0f, 0.0f, 120.0f);
// An offset added to a starting place, not a place itself; about 14 units long.
const Vector3 kAway(10.0f, 0.0f, 10.0f);

/// A host call with the value in each of its numbers that the call names.
struct HostCall {
    // Also the front part of the case's label, so it should be unique within its unit.
    const char* name;
    std::function<void(SweepWorld&, float)> call;
};

Vector3 all(float v) {
    return Vector3(v, v, v);
}

// Stream formatting keeps labels short: 0.1 gives "0.1", where std::to_string would give
// "0.100000".
std::string valueText(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

/// A walker to call on, and one beside it.
struct Pair {
    OvCharacter* first = nullptr;
    OvCharacter* second = nullptr;
};

// Makes a new pair for every call. Nobody here removes it; hostUnit clears the people at the end
// of each case.
Pair walkers(SweepWorld& world) {
    return {world.makeWalker(1), world.makeWalker(2)};
}

// Lists the character calls. Where a call takes several numbers, one entry sweeps one of them and
// the others hold ordinary values, so that a failure points at a single argument.
std::vector<HostCall> characterCalls() {
    // Wraps a plain call on a character into one on the world, which makes the walkers first. The
    // entries capture nothing and so convert to the function pointer that is copied into the
    // wrapper; without a first walker the case makes no call.
    const auto on = [](void (*call)(OvCharacter&, float)) {
        return [call](SweepWorld& world, float v) {
            const Pair pair = walkers(world);
            if (pair.first)
                call(*pair.first, v);
        };
    };
    return {
        {"setMoveSpeed, then moveTo", on([](OvCharacter& c, float v) {
             // The move after it gives the speed something to act on in the frames that follow.
             c.setMoveSpeed(v);
             c.moveTo(c.getPosition() + kAway, false);
         })},
        {"moveTo(v, 0, v)", on([](OvCharacter& c, float v) { c.moveTo(Vector3(v, 0.0f, v), false); })},
        {"setPosition(v, 0, v)", on([](OvCharacter& c, float v) { c.setPosition(Vector3(v, 0.0f, v), true); })},
        {"faceTo(v, 0, v)", on([](OvCharacter& c, float v) { c.faceTo(Vector3(v, 0.0f, v), false); })},
        {"setFaceDirection",
         on([](OvCharacter& c, float v) { c.setFaceDirection(Ogre::Radian(v), false, true, true); })},
        {"setScale", on([](OvCharacter& c, float v) { c.setScale(v); })},
        {"startScale", on([](OvCharacter& c, float v) { c.startScale(v, false); })},
        {"startScale, at once", on([](OvCharacter& c, float v) { c.startScale(v, true); })},
        {"startLinearSlip duration",
         on([](OvCharacter& c, float v) { c.startLinearSlip(v, c.getPosition(), c.getPosition() + kAway); })},
        {"startParabolaSlip speed", on([](OvCharacter& c, float v) {
             // Speed is swept here against a fixed gravity; the next entry fixes the speed and
             // sweeps the gravity.
             c.startParabolaSlip(v, c.getPosition(), c.getPosition() + kAway, kGravity);
         })},
        {"startParabolaSlip gravity",
         on([](OvCharacter& c, float v) { c.startParabolaSlip(kSpeed, c.getPosition(), c.getPosition() + kAway, v); })},
        {"startSlip duration", on([](OvCharacter& c, float v) {
             // A path of three points on a straight line: the start, then 10 and 20 units further
             // along x and z.
             c.startSlip(
                 v, std::vector<Vector3>{c.getPosition(), c.getPosition() + kAway, c.getPosition() + 2.0f * kAway});
         })},
        {"setFadeOut speed", on([](OvCharacter& c, float v) { c.setFadeOut(v, 0.0f, 1.0f, false); })},
        {"setFadeOut duration", on([](OvCharacter& c, float v) { c.setFadeOut(1.0f, 0.0f, v, false); })},
        {"setFadeIn speed", on([](OvCharacter& c, float v) { c.setFadeIn(v, 0.0f, 1.0f, false); })},
        {"setFadeIn duration", on([](OvCharacter& c, float v) { c.setFadeIn(1.0f, 0.0f, v, false); })},
        {"setFlashlight decay", on([](OvCharacter& c, float v) { c.setFlashlight(v, 1.0f); })},
        {"setFlashlight duration", on([](OvCharacter& c, float v) { c.setFlashlight(1.0f, v); })},
        {"setKeyVisible time", on([](OvCharacter& c, float v) { c.setKeyVisible(v, false); })},
        {"enableTrendColor time",
         on([](OvCharacter& c, float v) { c.enableTrendColor(true, Ogre::ColourValue::Red, v); })},
        {"setAnimationFps", on([](OvCharacter& c, float v) { c.setAnimationFps(v); })},
        {"onCastOut length", on([](OvCharacter& c, float v) { c.onCastOut(v); })},
        {"updateFrame time step",
         [](SweepWorld& world, float v) {
             // The value goes to the manager and not to one character, so this entry does not use
             // the wrapper. The walkers are there only to give the manager somebody to update.
             walkers(world);
             OrvelEngine::OvCharacterManager::getSingleton().updateFrame(v);
             OrvelEngine::OvCharacterManager::getSingleton().checkEvent(v);
         }},
    };
}

/// The world's camera as a host's orbit camera drives it; the camera's place and view are put back afterwards.
std::vector<HostCall> cameraCalls() {
    using OrvelEngine::OvArcCamera;
    // Gives each call an orbit camera of its own over the world's one camera. Settings such as
    // ranges and speeds therefore end with the case, while what the orbit did to the shared camera
    // stays until hostUnit puts it back.
    const auto arc = [](void (*call)(OvArcCamera&, float)) {
        return [call](SweepWorld& world, float v) {
            OvArcCamera orbit(world.camera);
            // Set at once, so that the swept call starts from a settled view and not from the
            // middle of a glide.
            orbit.setLookAt(kSpot, /*immediate=*/true);
            call(orbit, v);
            // The orbit is updated before each frame, so that every step on its way is also seen
            // by the scene. This has to happen here, because the orbit is gone when hostUnit runs
            // its own frames.
            for (int i = 0; i < kFramesACall; ++i) {
                orbit.update(0.0f);
                world.frames(1);
            }
        };
    };
    // Like the wrapper above, but with a single update: the fly camera has then moved the world's
    // camera, and hostUnit's frames run with it there.
    const auto fly = [](void (*call)(OrvelEngine::OvFlyCamera&, float)) {
        return [call](SweepWorld& world, float v) {
            OrvelEngine::OvFlyCamera flying(world.camera, world.scene.get());
            call(flying, v);
            flying.update();
        };
    };
    return {
        {"arc setYaw", arc([](OvArcCamera& c, float v) { c.setYaw(v, false); })},
        {"arc setYaw, at once", arc([](OvArcCamera& c, float v) { c.setYaw(v, true); })},
        {"arc setPitch", arc([](OvArcCamera& c, float v) { c.setPitch(v, true); })},
        {"arc setDistance", arc([](OvArcCamera& c, float v) { c.setDistance(v, true); })},
        {"arc forceSetDistance", arc([](OvArcCamera& c, float v) { c.forceSetDistance(v, true); })},
        {"arc setPitchRange near", arc([](OvArcCamera& c, float v) { c.setPitchRange(v, 0.9f); })},
        {"arc setPitchRange far", arc([](OvArcCamera& c, float v) { c.setPitchRange(1.1f, v); })},
        {"arc setDistanceRange min", arc([](OvArcCamera& c, float v) { c.setDistanceRange(v, 24.0f); })},
        {"arc setDistanceRange max", arc([](OvArcCamera& c, float v) { c.setDistanceRange(2.0f, v); })},
        {"arc setYawSpeed", arc([](OvArcCamera& c, float v) {
             // The speed matters only for a turn that is not immediate, so one is started after
             // it. The entries for the distance and look-at speeds do the same.
             c.setYawSpeed(v);
             c.setYaw(1.0f, false);
         })},
        {"arc setPitchSpeed", arc([](OvArcCamera& c, float v) { c.setPitchSpeed(v); })},
        {"arc setDistanceSpeed", arc([](OvArcCamera& c, float v) {
             c.setDistanceSpeed(v, v);
             c.setDistance(4.0f, false);
         })},
        {"arc setLookAtSpeed", arc([](OvArcCamera& c, float v) {
             // One value for all three axes; the new target lies off the old one, so there is a
             // way to glide.
             c.setLookAtSpeed(all(v));
             c.setLookAt(kSpot + kAway, false);
         })},
        {"arc setPitchOffset", arc([](OvArcCamera& c, float v) {
             // The offset is followed by a pitch change, so that the two are met together.
             c.setPitchOffset(v);
             c.setPitch(1.0f, false);
         })},
        {"arc setUpOffset", arc([](OvArcCamera& c, float v) { c.setUpOffset(v); })},
        {"arc setLocked", arc([](OvArcCamera& c, float v) { c.setLocked(true, v, v, v); })},
        {"arc setLookAt(v, v, v)", arc([](OvArcCamera& c, float v) { c.setLookAt(all(v), false); })},
        {"arc setLookAt(v, v, v), at once", arc([](OvArcCamera& c, float v) { c.setLookAt(all(v), true); })},
        {"fly move(v, v, v)", fly([](OrvelEngine::OvFlyCamera& c, float v) { c.move(v, v, v, false); })},
        {"fly moveForward", fly([](OrvelEngine::OvFlyCamera& c, float v) { c.moveForward(v, false); })},
        {"fly turnLeft", fly([](OrvelEngine::OvFlyCamera& c, float v) { c.turnLeft(v); })},
        {"fly turnUp", fly([](OrvelEngine::OvFlyCamera& c, float v) { c.turnUp(v); })},
        {"scene setDefaultCameraFovy",
         [](SweepWorld& world, float v) {
             // The reset follows so that the new default is also taken up and not just stored.
             world.scene->setDefaultCameraFovy(v);
             world.scene->resetDefaultCameraFovy();
         }},
        {"scene setDefaultCameraTargetFovy",
         [](SweepWorld& world, float v) {
             // Here the target is swept and the time step is an ordinary 0.1; the next entry turns
             // that round.
             world.scene->setDefaultCameraTargetFovy(v);
             world.scene->updateDefaultCameraFovy(0.1f);
         }},
        {"scene updateDefaultCameraFovy time step",
         [](SweepWorld& world, float v) {
             // A fixed target of 60, so that the swept time step has something to move the view
             // towards.
             world.scene->setDefaultCameraTargetFovy(60.0f);
             world.scene->updateDefaultCameraFovy(v);
         }},
        {"scene setObjectScreenRatioCulling distance",
         [](SweepWorld& world, float v) { world.scene->setObjectScreenRatioCulling(v, 0.01f); }},
        {"scene setObjectScreenRatioCulling ratio",
         [](SweepWorld& world, float v) { world.scene->setObjectScreenRatioCulling(100.0f, v); }},
        {"createShockInstance at (v, v, v)",
         [](SweepWorld&, float v) {
             // Needs the shock table, which hostUnit loads before the first case.
             OrvelEngine::OvCameraShockManager::getSingleton().createShockInstance(kShock, all(v));
         }},
    };
}

/// A swaying tree placed at the spot, animated by its skeleton.
OrvelEngine::OvGroup* placeTree(SweepWorld& world) {
    // The resource is filled in by hand instead of being read from a group record, so only the
    // model's name and the animation settings are given. The result can be null, and the caller
    // deletes a tree that was made.
    Ogre::SharedPtr<OrvelEngine::OvGroupResource> resource(new OrvelEngine::OvGroupResource("tree_sway.mdl"));
    resource->animationType = OrvelEngine::OvGroupResource::kSkeletalAnimation;
    resource->animationLoop = true;
    OrvelEngine::OvGroup* tree = world.scene->createGroupFromResource(resource, "swept tree", "", true);
    if (tree)
        tree->getSceneNode()->setPosition(kSpot);
    return tree;
}

std::vector<HostCall> groupCalls() {
    using OrvelEngine::OvGroup;
    // Places a tree, makes the call, runs frames and deletes the tree. The frames must run in
    // here, as hostUnit's own come only after the tree is gone.
    const auto on = [](void (*call)(OvGroup&, float)) {
        return [call](SweepWorld& world, float v) {
            OvGroup* tree = placeTree(world);
            if (!tree)
                return;
            call(*tree, v);
            world.frames(kFramesACall);
            // Worked out anew after the frames, so that the box is built from whatever the value
            // did to the tree.
            tree->updateWorldBoundingBox();
            world.scene->deleteObj(tree);
        };
    };
    return {
        {"SetPlaySpeed", on([](OvGroup& g, float v) { g.SetPlaySpeed(v); })},
        {"setDiffuseAlpha", on([](OvGroup& g, float v) { g.setDiffuseAlpha(v); })},
        {"updateFadeIn time step", on([](OvGroup& g, float v) {
             // Starts the fade first, so that the swept time step has one to advance.
             g.startToFadeIn();
             g.updateFadeIn(v);
         })},
        {"setFadeSpeed speed", on([](OvGroup& g, float v) {
             // The three fade entries sweep one argument each and then take an ordinary step of
             // 0.1, which makes the fade use it.
             g.setFadeSpeed(v, 1.0f, 0.0f);
             g.updateFadeState(0.1f);
         })},
        {"setFadeSpeed duration", on([](OvGroup& g, float v) {
             g.setFadeSpeed(1.0f, v, 0.0f);
             g.updateFadeState(0.1f);
         })},
        {"setFadeSpeed alpha", on([](OvGroup& g, float v) {
             g.setFadeSpeed(1.0f, 1.0f, v);
             g.updateFadeState(0.1f);
         })},
        {"updateFadeState time step", on([](OvGroup& g, float v) {
             // The other way round: an ordinary fade to alpha 0, advanced by the swept step.
             g.setFadeSpeed(1.0f, 1.0f, 0.0f);
             g.updateFadeState(v);
         })},
        {"advanceAnimationTime time step", on([](OvGroup& g, float v) { g.advanceAnimationTime(v, true); })},
        {"transferAnimation time", on([](OvGroup& g, float v) { g.transferAnimation("tree_sway.skl", true, v); })},
        {"resetVertexAnimation time", on([](OvGroup& g, float v) { g.resetVertexAnimation(true, v); })},
    };
}

/// A bolt from one walker's hand to the other, as a skill casts it.
OrvelEngine::OvCharacterEffect* castBolt(SweepWorld& world, float speed, const Vector3& from, const Vector3& to) {
    // Two walkers are made for each bolt, as its source and its target. The result may be null and
    // is not deleted by the callers; hostUnit clears the effects after the case.
    const Pair pair = walkers(world);
    return OrvelEngine::OvEffectExSystem::getSingleton().CreateCharacterEffect(
        kBolt, from, to, /*attached=*/false, pair.first, pair.second, false, speed, world.scene.get(), false);
}

std::vector<HostCall> effectCalls() {
    using OrvelEngine::OvCharacterEffect;
    // Casts an ordinary bolt and changes it before any frame has run, so that hostUnit's frames
    // fly it with the swept value.
    const auto on = [](void (*call)(OvCharacterEffect&, float)) {
        return [call](SweepWorld& world, float v) {
            if (OvCharacterEffect* bolt = castBolt(world, kSpeed, kSpot, kSpot + kAway))
                call(*bolt, v);
        };
    };
    // The same for the node inside the bolt's effect object. The bolt, its effect object and its
    // node may each be missing, and the case then makes no call.
    const auto node = [](void (*call)(OrvelEffect::IEffectNode&, float)) {
        return [call](SweepWorld& world, float v) {
            OvCharacterEffect* bolt = castBolt(world, kSpeed, kSpot, kSpot + kAway);
            OrvelEffect::IEffect* effect = bolt ? bolt->GetEffectObject() : nullptr;
            if (effect && effect->GetEffectNode())
                call(*effect->GetEffectNode(), v);
        };
    };
    return {
        {"CreateCharacterEffect speed", [](SweepWorld& world, float v) { castBolt(world, v, kSpot, kSpot + kAway); }},
        {"CreateCharacterEffect from (v, v, v)",
         [](SweepWorld& world, float v) { castBolt(world, kSpeed, all(v), kSpot); }},
        {"CreateCharacterEffect to (v, v, v)",
         [](SweepWorld& world, float v) { castBolt(world, kSpeed, kSpot, all(v)); }},
        {"SetTrackSpeed", on([](OvCharacterEffect& e, float v) { e.SetTrackSpeed(v); })},
        {"SetOffsetPos(v, v, v)", on([](OvCharacterEffect& e, float v) { e.SetOffsetPos(all(v)); })},
        {"SetSrcBindPos(v, v, v)", on([](OvCharacterEffect& e, float v) { e.SetSrcBindPos(all(v)); })},
        {"SetDestBindPos(v, v, v)", on([](OvCharacterEffect& e, float v) { e.SetDestBindPos(all(v)); })},
        {"effect node SetPosition(v, v, v)", node([](OrvelEffect::IEffectNode& n, float v) { n.SetPosition(all(v)); })},
        {"effect node SetScale(v, v, v)", node([](OrvelEffect::IEffectNode& n, float v) { n.SetScale(all(v)); })},
        {"effect node SetRotation(v, v, v)",
         node([](OrvelEffect::IEffectNode& n, float v) { n.SetRotation(all(v), false); })},
        {"effect node SetOrientation(v, v, v, v)",
         node([](OrvelEffect::IEffectNode& n, float v) { n.SetOrientation(Ogre::Quaternion(v, v, v, v)); })},
        {"effect system Update time step",
         [](SweepWorld& world, float v) {
             // Gives the system a live effect to advance by the swept step.
             castBolt(world, kSpeed, kSpot, kSpot + kAway);
             OrvelEngine::OvEffectExSystem::getSingleton().Update(v);
         }},
    };
}

// Builds a unit with one case for every pair of call and host value. The labels are made now in
// the parent; the body runs later in a child and finds its call and value again from the case's
// index alone.
SweepUnit hostUnit(const std::string& name, const std::vector<HostCall>& calls) {
    SweepUnit unit;
    unit.name = name;
    // Calls outside, values inside: the body's division and remainder rely on this order, so the
    // two must change together.
    for (const HostCall& call : calls)
        for (float value : kHostValues)
            unit.labels.push_back(std::string(call.name) + " " + valueText(value));
    // The calls are captured by value, because the body runs after this function and the caller's
    // list are gone.
    unit.body = [calls](const std::vector<int>& indexes, CaseLog& log) {
        // The camera as the village leaves it: prepare fills these in and each reads them. Both
        // hold them by reference, which works because the world runs within this body.
        Ogre::Vector3 place;
        Ogre::Quaternion turn;
        Ogre::Radian view;
        const auto prepare = [&](SweepWorld& world) {
            world.openVillage();
            world.loadCharacterTables();
            OrvelEngine::OvEffectExSystem::getSingleton().LoadXMLFile("Efxs.xml");
            OrvelEngine::OvCameraShockManager::getSingleton().loadXMLFile("Shocks.xml");
            // Read only after the village is open, so that this is the view every case should
            // start from.
            place = world.camera->getPosition();
            turn = world.camera->getOrientation();
            view = world.camera->getFOVy();
        };
        const auto each = [&](SweepWorld& world, int index, CaseLog&) {
            const std::size_t values = kHostValues.size();
            // With ten values, index 23 would be the call at 2 with the value at 3.
            const HostCall& call = calls[static_cast<std::size_t>(index) / values];
            call.call(world, kHostValues[static_cast<std::size_t>(index) % values]);
            // Runs before the clearing, so that the people and effects of the case are updated
            // with the value in them.
            world.frames(kFramesACall);
            world.clearPeopleAndEffects();
            // The camera outlives the case. Without this, an infinite position or a broken view
            // from one case would spoil the next, and the failure would be put down to the wrong
            // call.
            world.camera->setPosition(place);
            world.camera->setOrientation(turn);
            world.camera->setFOVy(view);
        };
        // Hands back whether the unit could be set up, which runChild turns into the child's exit
        // status.
        return runInWorld(indexes, log, prepare, each);
    };
    return unit;
}
} // namespace

// One unit for each kind of object, so that a child that cannot be set up costs only the cases of
// its own kind. The names also go into the log files' names.
std::vector<SweepUnit> hostCallUnits() {
    return {hostUnit("host calls: character", characterCalls()), hostUnit("host calls: camera", cameraCalls()),
            hostUnit("host calls: group", groupCalls()), hostUnit("host calls: effect", effectCalls())};
}

} // namespace badinput
