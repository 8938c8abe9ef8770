/*
 * Builds the world the launcher tests run in: an engine whose hero and guard lack their model
 * files, a hand-driven launcher, and zip packages that hold those files. SetUp writes the
 * installed files and the packages before the resource group is indexed, then opens a scene;
 * TearDown takes the characters down first and the launcher after the engine. Placing a character
 * records its missing files, and host frames then carry the requests, answers and switches. Engine
 * and launcher are driven from the same test thread, so waiting for either means running frames.
 */
#include "FrontEndWorld.h"

#include "ModelFactory.h"
#include "PackageWriter.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarAppearanceManager.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>

#include <rk/os/Text.h>
#include <rk/render/CMeshMgr.h>
#include <rk/render/RkAvatar.h>

#include <OgreArchiveManager.h>
#include <OgreCamera.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreZip.h>

#include <algorithm>
#include <chrono>
#include <list>
#include <thread>

using namespace OrvelEngine;

namespace launchertest {
namespace {

// With the 2 ms pause after each frame, a condition that never holds costs at least 2000 * 2 ms =
// 4 s before the wait gives up.
constexpr int kMaxFrames = 2000;

/// The host's archive types of downloaded packages: both are zip archives here. Each notes what it opens.
class PackageArchiveFactory : public Ogre::ZipArchiveFactory {
public:
    explicit PackageArchiveFactory(const char* type) : m_type(type) {}
    const Ogre::String& getType() const override { return m_type; }
    Ogre::Archive* createInstance(const Ogre::String& name, bool readOnly) override {
        // Keyed by path, so a package opened again under another type keeps only the later type.
        FrontEndWorld::openedPackages[name] = m_type;
        return ZipArchiveFactory::createInstance(name, readOnly);
    }

private:
    Ogre::String m_type;
};

// The archive manager keeps the raw pointers, so the factories are function statics: they outlive
// each fixture and are built once, however many tests run SetUp.
void registerPackageTypes() {
    static PackageArchiveFactory packed("Ovp");
    static PackageArchiveFactory downloaded("Ovz");
    Ogre::ArchiveManager::getSingleton().addArchiveFactory(&packed);
    Ogre::ArchiveManager::getSingleton().addArchiveFactory(&downloaded);
}

const char* const kCharacters = R"(<?xml version="1.0" encoding="GB2312" ?>
<Characters>
    <Character Id="2001" AvatarName="hero" AppearanceID="1" MiniID="2002" />
    <Character Id="2002" AvatarName="stand" AppearanceID="1" />
    <Character Id="2003" AvatarName="guard" AppearanceID="1" MiniID="2002" />
</Characters>
)";

// The hero's own look lists only its body. The hat is worn only when a test passes it to place()
// as an extra appearance, which is why some requests name one file and others two.
const char* const kAppearances = R"(<?xml version="1.0" encoding="GB2312" ?>
<AvatarAppearances>
    <Avatar Name="hero"><AppearanceGroup Name="hero" SuitID="-1"><Appearance Id="1" Name="hero">
        <Skins><Skin Channel="0" File="hero_body.mdl" /></Skins>
    </Appearance></AppearanceGroup></Avatar>
    <Avatar Name="stand"><AppearanceGroup Name="stand" SuitID="-1"><Appearance Id="1" Name="stand">
        <Skins><Skin Channel="0" File="stand_body.mdl" /></Skins>
    </Appearance></AppearanceGroup></Avatar>
    <Avatar Name="guard"><AppearanceGroup Name="guard" SuitID="-1"><Appearance Id="1" Name="guard">
        <Skins><Skin Channel="0" File="guard_body.mdl" /></Skins>
    </Appearance></AppearanceGroup></Avatar>
</AvatarAppearances>
)";

const char* const kPackageScript = R"(material Pkg/Red
{
    technique
    {
        pass
        {
            lighting off
            texture_unit
            {
                texture red.png
            }
        }
    }
}
)";

std::string bytesOf(const std::filesystem::path& file) {
    const std::vector<unsigned char> bytes = rktest::readBytes(file);
    return std::string(bytes.begin(), bytes.end());
}

/// A model file's bytes, made in a staging folder.
std::string model(const std::filesystem::path& staging, const std::string& name, const rktest::BoxSpec& box,
                  const std::string& material, const std::string& skeleton) {
    rktest::writeModel(staging / name, {box}, material, skeleton);
    return bytesOf(staging / name);
}

} // namespace

// Static because the factories that write to it belong to no fixture instance.
std::map<std::string, std::string> FrontEndWorld::openedPackages;

// Writes the list by hand, low byte first, each name as a 16-bit length and its characters without
// a terminator. "guard_body.mdl" has 14 characters, so it starts with the bytes 0E 00. The 16-bit
// 2 must match the number of names that follow it.
void FrontEndWorld::writeDependences() {
    std::string bytes;
    const auto put16 = [&](std::size_t value) { bytes += {char(value & 0xFF), char((value >> 8) & 0xFF)}; };
    const auto put32 = [&](std::size_t value) { put16(value & 0xFFFF), put16(value >> 16); };
    const auto text = [&](const std::string& name) { put16(name.size()), bytes += name; };
    put32(1);
    text(kGuardBody);
    put16(2);
    text("guard_cape.png");
    text("stand_body.mdl");
    put32(0);
    content.write(kDependenceList, bytes);
}

std::string downloadResult(std::uint32_t code, std::uint32_t handle, const std::string& path,
                           const std::string& failed) {
    return frame(kResultFrame, Body().number(1, code).number(2, handle).text(3, path).text(4, failed).bytes());
}

std::string resourcesNotice(std::uint32_t code, std::uint32_t level, const std::string& path,
                            const std::string& failed) {
    return frame(kNoticeFrame, Body().number(1, code).number(2, level).text(3, path).text(4, failed).bytes());
}

void FrontEndWorld::SetUp() {
    // The lambda holds `this`, so TearDown has to put the previous presenter back before the
    // fixture dies.
    m_previousPresenter =
        rk::os::setMessagePresenter([this](const rk::os::Message& message) { messages.push_back(message); });
    // Listening before the engine starts: its first attempt reaches the launcher.
    launcher = std::make_unique<LauncherPeer>(/*receiveBufferBytes=*/0, OvAvatarLoaderDepends::kLauncherPort);
    EngineFixture::SetUp();
    ASSERT_TRUE(startEngine());
    // Needs the running engine, whose archive manager takes the factories, and must come before
    // any package is opened under these types.
    registerPackageTypes();

    const auto& dir = content.path();
    rktest::writeRig(dir / "hero.skl", "wave", 1.0f);
    rktest::writeRig(dir / "stand.skl", "wave", 1.0f);
    rktest::writeRig(dir / "guard.skl", "wave", 1.0f);
    rktest::writeModel(dir / "stand_body.mdl", {{{0, 0.5f, 0}, {0.3f, 0.5f, 0.3f}, rktest::kSpineBone}}, "BaseWhite",
                       "stand.skl");
    content.write("Characters.xml", kCharacters);
    content.write("AvatarAppearances.xml", kAppearances);

    // The packages of the files that are not installed. A model keeps the name of its material only when the
    // material exists as it is written; the material itself comes with the package.
    rktest::ScratchDir staging;
    // A bare material of that name is enough while the models are written; nothing draws with it.
    Ogre::MaterialManager::getSingleton().create(kPackageMaterial, Ogre::RGN_DEFAULT);
    rktest::writeTexture(staging.path() / "red.png", Ogre::ColourValue::Red);
    writePackage(downloads.path() / "hero.zip",
                 {{kHeroBody, model(staging.path(), kHeroBody, {{0, 1, 0}, {0.4f, 0.8f, 0.3f}, rktest::kSpineBone},
                                    kPackageMaterial, "hero.skl")},
                  {kHeroHat, model(staging.path(), kHeroHat, {{0, 2, 0}, {0.3f, 0.1f, 0.3f}, rktest::kSpineBone},
                                   kPackageMaterial, "hero.skl")},
                  {"hero.material", kPackageScript},
                  {"red.png", bytesOf(staging.path() / "red.png")}});
    writePackage(downloads.path() / "guard.zip",
                 {{kGuardBody, model(staging.path(), kGuardBody, {{0, 1, 0}, {0.4f, 0.9f, 0.3f}, rktest::kSpineBone},
                                     "BaseWhite", "guard.skl")}});
    // Taken away again so that a model found wearing this material later proves that the package's
    // script was read.
    Ogre::MaterialManager::getSingleton().remove(kPackageMaterial, Ogre::RGN_DEFAULT);
    writeDependences();

    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    // The location is indexed as it is added, so the rigs, the placeholder's model and the lists
    // had to be on disk by now. The downloads folder is left out on purpose: its packages have to
    // arrive through the launcher.
    groups.addResourceLocation(dir.string(), "FileSystem", Ogre::RGN_DEFAULT);
    groups.initialiseResourceGroup(Ogre::RGN_DEFAULT);
    ASSERT_TRUE(OvAvatarAppearanceManager::getSingleton().loadXMLFile("AvatarAppearances.xml"));
    ASSERT_TRUE(characters().loadXMLFile("Characters.xml"));

    scene = std::make_unique<OvScene>("downloads", "", nullptr);
    Ogre::Camera* camera = scene->createCamera("eye", /*makeDefault=*/true);
    camera->setPosition(0, 1.5f, 9);
    camera->lookAt(0, 1.5f, 0);
    render = std::make_unique<RkRender>(scene->getSceneMgr(), camera);
    CMeshMgr::Instance()->_refreshFileIndex();
    characters().setScene(scene.get());
}

// Also runs when an ASSERT has ended SetUp early, hence the null check on the manager. The
// characters go before the scene they stand in, and the manager drops its raw scene pointer before
// that scene is freed. The presenter is restored last, so messages raised during shutdown still
// land in `messages`.
void FrontEndWorld::TearDown() {
    if (OvCharacterManager* manager = OvCharacterManager::getSingletonPtr()) {
        manager->destroyAllChars();
        manager->setScene(nullptr);
    }
    scene.reset();
    render.reset();
    EngineFixture::TearDown();
    launcher.reset();
    rk::os::setMessagePresenter(m_previousPresenter);
}

// Gives null when the character cannot be made. The result of check() is dropped because missing
// files are the normal case here; what matters is that the check records them for the next host
// frame.
OvCharacter* FrontEndWorld::place(unsigned int id, unsigned int kind, const Ogre::Vector3& position,
                                  const OvAvatarAppearance* extra) {
    OvCharacter* character = characters().createChar(id, kind, nullptr, extra);
    if (!character)
        return nullptr;
    character->setPosition(position, /*stop=*/true);
    check(character);
    return character;
}

bool FrontEndWorld::check(OvCharacter* character) {
    OvAvatar* avatar = character->getAvatar();
    std::list<OvAvatarResource> files;
    avatar->getAppearance().getResources(files);
    bool present = true;
    // The call stands left of the && so that it runs for each file even after one was missing. The
    // other way round, the first miss would skip the rest, and a hero with body and hat would ask
    // for its body alone.
    for (const OvAvatarResource& file : files)
        present = depends().CheckResource(file.name, avatar->getAvatarCountID(), avatar->getAppearance()) && present;
    return present;
}

// Arrived frames are handled first, so an answer can bring a character back within the same frame.
// Switching to the placeholder comes before the list is sent, and the loader runs last, after the
// avatars have been changed. `switchedBack` gathers over many frames; tests compare its whole
// history.
void FrontEndWorld::hostFrame() {
    depends().eventListen();
    depends().updateMiniAvatar(switched);
    depends().sendListToLauncher();
    depends().changeBackToClientAvatar(switchedBack);
    OvAvatarLoader::getSingleton().update();
}

// The condition is tested after a frame, so at least one frame runs even if it already held.
// Conditions may have side effects, as in connect() and requests(), since they are called once per
// frame.
bool FrontEndWorld::framesUntil(const std::function<bool()>& condition) {
    // The loader's worker and the socket run at their own pace; this waits for them, it does not measure them.
    for (int i = 0; i < kMaxFrames; ++i) {
        hostFrame();
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

bool FrontEndWorld::connect() {
    // Both ends must agree: the launcher holds the accepted socket and the engine reports its link
    // as up. tryAccept() stays true once a client is held, so repeating it does no harm.
    return framesUntil([&] { return launcher->tryAccept() && depends().getLink().getConnectState(); });
}

// A count of 0 runs a single frame and returns whatever has come, which tests use to poll. More
// than `count` may be returned, and a timeout returns fewer, so callers check the size.
std::vector<Request> FrontEndWorld::requests(std::size_t count) {
    std::vector<Request> read;
    framesUntil([&] {
        // A frame cut in two by the socket stays in `received` until a later pass completes it.
        received += launcher->receiveAvailable();
        for (ReadFrame& next : takeFrames(received)) {
            if (next.type != kRequestFrame) {
                otherFrames.push_back(std::move(next));
                continue;
            }
            Request request;
            // Fields that are absent leave the request's zero or empty defaults, and so does a
            // body that decode() rejects.
            for (const Field& field : decode(next.body)) {
                if (field.number == 1)
                    request.handle = static_cast<std::uint32_t>(field.value);
                else if (field.number == 2)
                    request.level = static_cast<std::uint32_t>(field.value);
                else if (field.number == 3)
                    request.fileList = field.text;
            }
            read.push_back(request);
        }
        return read.size() >= count;
    });
    return read;
}

// The frames run only while the socket is full. They let the engine drain its end, which nothing
// else would do on this thread.
void FrontEndWorld::answer(const std::string& bytes) {
    launcher->send(bytes, [&] { hostFrame(); });
}

// The kind changes before the new avatar has finished loading, so the kind alone is not enough.
// The pending map is keyed by the avatar's count id, not by the character's id.
bool FrontEndWorld::restored(OvCharacter* character, unsigned int kind) {
    OvAvatar* avatar = character->getAvatar();
    return character->getDescId() == kind && avatar && avatar->isLoaded() && !avatar->getInMiniRes() &&
           !depends().getPendingAvatars().count(avatar->getAvatarCountID());
}

// Null also covers an avatar whose renderer side does not exist yet, so it can be asked at any
// stage of loading.
RkEntity* FrontEndWorld::skinEntity(OvCharacter* character, int channel) {
    OvAvatar* avatar = character->getAvatar();
    if (!avatar || !avatar->getOgreAvatar()->getRkAvatar())
        return nullptr;
    auto& skins = avatar->getOgreAvatar()->getRkAvatar()->getSkinEntityMap();
    const auto found = skins.find(channel);
    return found == skins.end() ? nullptr : found->second;
}

// Presented messages are held in GBK while the test sources are UTF-8, so the text is converted
// once and then compared whole, not as a part of a message.
std::size_t FrontEndWorld::countMessages(const char* utf8Text) const {
    const std::string gbk = rk::os::toGbk(utf8Text);
    return static_cast<std::size_t>(
        std::count_if(messages.begin(), messages.end(), [&](const rk::os::Message& m) { return m.text == gbk; }));
}

} // namespace launchertest
