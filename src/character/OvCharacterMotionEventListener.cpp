// What each kind of motion event does to its character.
#include "OrvelEngine/character/OvCharacterMotionEventListener.h"

#include "OrvelEngine/avatar/OgreAvatar.h"
#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/character/OvCharacter.h"
#include "OrvelEngine/character/OvCharacterDesc.h"
#include "OrvelEngine/character/OvCharacterMotionEvent.h"
#include "OrvelEngine/effect/OvEffectExSystem.h"
#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/scene/OvSceneDesc.h"
#include "OrvelEngine/scene/camera/OvCameraShockManager.h"
#include "OrvelEngine/shell/OvRenderDevice.h"

#include <rk/audio/OvAudioDevice.h>

#include <OgreAnimationState.h>
#include <OgreCamera.h>
#include <OgreViewport.h>

#include <algorithm>
#include <cstdlib>

namespace OrvelEngine {

namespace {

/// Sounds of other characters farther than 30 units from the main character are not played.
constexpr float kHearingSquared = 900.0f;
/// Footsteps sound this far below the character.
constexpr float kFootstepDrop = 18.0f;
/// How motion-event sounds play: placed, full up to 0 and silent at 30 units, at the priority of skill sounds.
constexpr float kSoundMinDistance = 0.0f;
constexpr float kSoundMaxDistance = 30.0f;
constexpr int kSoundPriority = 2;
// The left mark contains this one, so a left step matches both; playSound therefore looks for this
// mark first and only then for the left one.
const char* const kStepMark = "$$Step";
const char* const kLeftStepMark = "$$StepL";

/// What the kinds share: the character, its avatar and scene, the camera and the tests of the table.
struct Context {
    // The references are borrowed for one event: onMotionEvent fills them after its null checks,
    // and nothing may keep the context beyond that call.
    OvCharacter& character;
    OvAvatar& avatar;
    OvScene& scene;
    Ogre::Camera& camera;
    // Null when the scene has no main character; isMain is then true, and sounds play without a
    // position or a distance test.
    OvCharacter* main = nullptr;
    bool isMain = false;
    bool hasDescriptor = false;
    bool inView = false;
    float fps = 0.0f;
};

// Tests a box around the character's position, with the descriptor's bounds as half sizes, scaled
// like the character. Half sizes of 1, 2, 1 at scale 2 give a box 4 wide, 8 high and 4 deep. A
// character without a descriptor counts as not seen.
bool seenBy(const Ogre::Camera& camera, OvCharacter& character) {
    const OvCharacterDesc* desc = character.getDesc();
    if (!desc)
        return false;
    const Ogre::Vector3 half(std::abs(desc->BoundsRadius.x), std::abs(desc->BoundsRadius.y),
                             std::abs(desc->BoundsRadius.z));
    const Ogre::Vector3 centre = character.getPosition();
    const Ogre::Vector3 extent = half * character.getScale();
    return camera.isVisible(Ogre::AxisAlignedBox(centre - extent, centre + extent));
}

/// Frames from the event to `endFrame` in seconds at the avatar's rate; none at a rate of 0.
float secondsUntil(const Context& at, int endFrame, int actionFrame) {
    // At 30 frames a second, an event at frame 10 that ends at frame 25 lasts 15 / 30 = 0.5
    // seconds. An end frame before the event gives 0, never a negative time.
    if (at.fps <= 0.0f)
        return 0.0f;
    return static_cast<float>(std::max(0, endFrame - actionFrame)) / at.fps;
}

// The cast is unchecked, so the event's Type must already have been matched to the class asked
// for, as the switch in carryOut does.
template <class Event>
const Event& as(const OvCharacterMotionEvent& event) {
    return static_cast<const Event&>(event);
}

void playSound(const Context& at, const OvMotionEventSound& event) {
    if (event.RndSoundFile.empty())
        return;
    // One of the event's files is drawn at random; the test above keeps the remainder from
    // dividing by zero. The name is copied because a footstep replaces it below.
    String name = event.RndSoundFile[static_cast<std::size_t>(std::rand()) % event.RndSoundFile.size()];
    OvAudioDevice* audio = at.scene.getAudioDevice();
    if (!audio)
        return;
    Ogre::Vector3 position = at.character.getPosition();
    // Without a main character or a descriptor the sound has no place: the distance test and the
    // footstep choice are skipped and the name plays as it is.
    const bool placed = at.main && at.hasDescriptor;
    if (placed && name.find(kStepMark) == String::npos) {
        // Both sides are squared, which saves a root: at 31 units, 961 exceeds 900 and the sound
        // is dropped. Footsteps do not pass through this test.
        if (at.main->getPosition().squaredDistance(position) > kHearingSquared)
            return;
    } else if (placed) {
        // A marked name only says that a foot comes down; the sound to play comes from the scene's
        // descriptor, and without one the step is silent.
        const OvSceneDesc* desc = at.scene.getCurSceneDesc();
        if (!desc)
            return;
        const bool left = name.find(kLeftStepMark) != String::npos;
        if (at.main->isInWater())
            name = left ? desc->WaterStepSoundL : desc->WaterStepSound;
        else
            name = left ? desc->StepSoundL : desc->StepSound;
        position.y -= kFootstepDrop;
    }
    audio->playSoundDirect(name, /*loop=*/false, placed, kSoundMinDistance, kSoundMaxDistance, position.x, position.y,
                           position.z, kSoundPriority);
}

// Carries out one event by its Type. The conditions differ by kind: some need only a descriptor,
// some also need the character in view, and slips need neither, since they move the character even
// when nobody sees it.
void carryOut(const Context& at, const OvCharacterMotionEvent& event, Ogre::AnimationState* state, float lengthFrames) {
    OvCharacter& ch = at.character;
    const bool seen = at.hasDescriptor && at.inView;
    switch (static_cast<OvMotionEventType>(event.Type)) {
    case OvMotionEventType::Hit:
        if (at.hasDescriptor)
            ch.onHit();
        break;
    case OvMotionEventType::Slash: {
        const auto& slash = as<OvMotionEventSlash>(event);
        if (!seen)
            break;
        ch.setSlashVisible(static_cast<int>(slash.SlotID), slash.Visible);
        ch.enableSlashDistort(slash.ScreenDistort);
        // A slash id of 0 names no replacement, so the current slash is refreshed instead. Hiding
        // a slash does neither.
        if (slash.Visible && slash.SlashID != 0)
            ch.overrideSlash(slash.SlashID);
        else if (slash.Visible)
            ch.refreshSlash();
        break;
    }
    case OvMotionEventType::Slip: {
        const auto& slip = as<OvMotionEventSlip>(event);
        // The slip lasts until NextFrame. When that frame is not after the event there is no time
        // to slide in, and the character goes to its place at once. The state may be null, which
        // leaves the animation name empty.
        if (slip.NextFrame > slip.ActionFrame)
            ch.startSlip(secondsUntil(at, slip.NextFrame, slip.ActionFrame),
                         state ? state->getAnimationName() : String());
        else
            ch.onTeleportPos();
        break;
    }
    case OvMotionEventType::CastOut:
        if (at.hasDescriptor)
            ch.onCastOut(lengthFrames);
        break;
    case OvMotionEventType::FadeOut: {
        const auto& fade = as<OvMotionEventFadeOut>(event);
        if (!at.hasDescriptor)
            break;
        const float d = secondsUntil(at, fade.EndFrame, fade.ActionFrame);
        // The first value is the change of alpha per second, from 1 down to the final alpha: to
        // reach 0.25 in 0.5 seconds it is -0.75 / 0.5 = -1.5. A fade without duration gets 0
        // instead of a division by zero.
        ch.setFadeOut(d > 0.0f ? (fade.FinalAlpha - 1.0f) / d : 0.0f, 0.0f, d, true);
        break;
    }
    case OvMotionEventType::FadeIn: {
        const auto& fade = as<OvMotionEventFadeIn>(event);
        if (!at.hasDescriptor)
            break;
        const float d = secondsUntil(at, fade.EndFrame, fade.ActionFrame);
        // The rate mirrors the fade-out and is positive: from 0.25 up to 1 in 0.5 seconds is 1.5
        // per second.
        ch.setFadeIn(d > 0.0f ? (1.0f - fade.InitAlpha) / d : 0.0f, fade.InitAlpha, d, true);
        break;
    }
    case OvMotionEventType::CameraShock: {
        const auto& shock = as<OvMotionEventCameraShock>(event);
        OvCameraShockManager* shocks = OvCameraShockManager::getSingletonPtr();
        // Another character's shock is felt only when the event is global, and even then that
        // character must be in view. The shock is centred on the main character if there is one.
        if (shocks && at.scene.getCameraShock() && seen && (at.isMain || shock.Global))
            shocks->createShockInstance(static_cast<unsigned int>(shock.ShockId),
                                        at.main ? at.main->getPosition() : ch.getPosition());
        break;
    }
    case OvMotionEventType::Visible: {
        const auto& visible = as<OvMotionEventVisible>(event);
        if (at.hasDescriptor)
            ch.setKeyVisible(secondsUntil(at, visible.NextFrame, visible.ActionFrame), visible.Visible);
        break;
    }
    case OvMotionEventType::Smear:
        if (seen)
            at.avatar.getOgreAvatar()->enableSmear(as<OvMotionEventSmear>(event).Visible);
        break;
    case OvMotionEventType::ChangeColor: {
        const auto& colour = as<OvMotionEventChangeColor>(event);
        if (seen)
            ch.enableTrendColor(colour.Visible, colour.Color, colour.Density);
        break;
    }
    case OvMotionEventType::Sound:
        playSound(at, as<OvMotionEventSound>(event));
        break;
    case OvMotionEventType::EquipVisible: {
        const auto& equip = as<OvMotionEventEquipVisible>(event);
        // The change is dropped, not postponed, while the avatar or its decorations are hidden.
        if (seen && at.avatar._getNonBoneAttachedDecorationsVisible() && at.avatar.getVisible())
            at.avatar.setEquipVisible(equip.EquipType, equip.Channel, equip.Visible != 0);
        break;
    }
    case OvMotionEventType::CameraFovy:
        if (at.inView && at.isMain)
            at.scene.setDefaultCameraTargetFovy(as<OvMotionEventCameraFovy>(event).Fovy);
        break;
    case OvMotionEventType::PlayEffectEx:
        if (OvEffectExSystem* effects = OvEffectExSystem::getSingletonPtr(); effects && seen) {
            // Effects of other characters shake the camera only if their descriptor asks for it.
            const bool shakes = at.isMain || (ch.getDesc() && ch.getDesc()->ShockCamera);
            effects->CreateCharacterEffect(as<OvMotionEventPlayEffectEx>(event).Efx2ID, ch.getPosition(),
                                           ch.getPosition(), false, &ch, nullptr, shakes, 0.0f, nullptr, false);
        }
        break;
    default:
        break;
    }
}

Ogre::Camera* viewportCamera() {
    OvRenderDevice* device = OvRenderDevice::getSingletonPtr();
    Ogre::Viewport* viewport = device ? device->getViewport() : nullptr;
    return viewport ? viewport->getCamera() : nullptr;
}

} // namespace

void OvCharacterMotionEventListener::onMotionEvent(OvCharacter* character, OvCharacterMotionEvent* event,
                                                   Ogre::AnimationState* state, float lengthFrames) {
    // The scene is dereferenced for the context below, so it must be checked here. An event of a
    // hidden avatar is lost; it is not kept for later.
    OvAvatar* avatar = character ? character->getAvatar() : nullptr;
    if (!event || !avatar || !avatar->getVisible() || !avatar->getScene() || !avatar->getSceneNode())
        return;
    Ogre::Camera* camera = viewportCamera();
    if (!camera)
        return;
    Context at{*character, *avatar, *avatar->getScene(), *camera};
    at.main = at.scene.getMainCharacter();
    // In a scene without a main character each character passes as the main one, so its camera
    // events still work.
    at.isMain = !at.main || at.main == character;
    at.hasDescriptor = character->getDescId() != 0;
    at.inView = seenBy(*camera, *character);
    // secondsUntil divides by this rate to turn the frame spans of slips, fades and visibility
    // into seconds.
    at.fps = avatar->getAnimationFps();
    carryOut(at, *event, state, lengthFrames);
}

} // namespace OrvelEngine
