// Group resources, their effect lists and the manager's tables.
#include <OrvelEngine/scene/group/OvGroupBinarySerializer.h>
#include <OrvelEngine/scene/group/OvGroupResourceManager.h>

#include <gtest/gtest.h>

using namespace OrvelEngine;

namespace {

/// Counts the calls that a node passes on to it.
class CountingObject : public OvMovableObjectResource {
public:
    // loaded is declared in the base class, so it is set in the body: a member initialiser list
    // cannot name a base's field.
    explicit CountingObject(bool isLoaded) { loaded = isLoaded; }
    Ogre::MovableObject* createMovableObject(OvScene*) override { return nullptr; }
    void preloadResource(Ogre::SceneManager*) override { ++preloads; }
    void unloadResource() override { ++unloads; }
    int preloads = 0;
    int unloads = 0;
};

// Builds a resource whose root has one child node with two objects, one flagged as loaded and one
// not. The two reference parameters only observe: the node owns the objects, so the pointers hold
// just as long as the resource lives.
Ogre::SharedPtr<OvGroupResource> resourceWithObjects(const String& name, CountingObject*& loaded,
                                                     CountingObject*& unloaded) {
    Ogre::SharedPtr<OvGroupResource> resource(new OvGroupResource(name));
    auto child = std::make_unique<OvSceneNodeResource>();
    auto first = std::make_unique<CountingObject>(true);
    auto second = std::make_unique<CountingObject>(false);
    // The raw pointers are taken before the moves below, which leave first and second null.
    loaded = first.get();
    unloaded = second.get();
    child->movableObjects.push_back(std::move(first));
    child->movableObjects.push_back(std::move(second));
    // The objects hang one level below the root, so a call is counted only if the root node hands
    // it on to its children.
    resource->rootNode.childNodes.push_back(std::move(child));
    return resource;
}

// Reduces the effect list to its file names in list order, so one comparison checks count, order
// and contents together.
std::vector<String> effectFiles(const OvGroupResource& resource) {
    std::vector<String> files;
    for (const OvEffectResource& effect : resource.effects)
        files.push_back(effect.fileName);
    return files;
}

} // namespace

TEST(GroupResource, EffectEditsKeepOrderAndIgnoreIndicesOutside) {
    OvGroupResource resource("well.grp");
    resource.addEffect("a.efx2", "top", "BoneA", false, 1.0f, 0.0f);
    resource.addEffect("b.efx2", "top", "BoneB", false, 1.0f, 0.0f);
    resource.addEffect("c.efx2", "top", "BoneC", false, 1.0f, 0.0f);

    resource.resetEffect(1, "d.efx2", "bottom", true, 3.0f, 0.25f);
    // A reference into the list, last used before the deleting calls below, which could invalidate
    // it.
    const OvEffectResource& reset = resource.effects[1];
    EXPECT_EQ(reset.fileName, "d.efx2");
    EXPECT_EQ(reset.nodeName, "bottom");
    EXPECT_TRUE(reset.flag);
    EXPECT_EQ(reset.scale, 3.0f);
    EXPECT_EQ(reset.depthBias, 0.25f);
    EXPECT_EQ(reset.boneName, "BoneB") << "the bone stays";

    // With three effects the valid indices are 0 to 2: -1 lies below them, 3 is the first past the
    // end and 1000 is far outside. Both calls must leave the list as it was.
    for (int outside : {-1, 3, 1000}) {
        resource.resetEffect(outside, "x.efx2", "", false, 1.0f, 0.0f);
        resource.deleteEffect(outside);
    }
    EXPECT_EQ(effectFiles(resource), (std::vector<String>{"a.efx2", "d.efx2", "c.efx2"}));

    // Deleting the front entry moves the others down, so d.efx2 goes from index 1 to index 0.
    resource.deleteEffect(0);
    EXPECT_EQ(effectFiles(resource), (std::vector<String>{"d.efx2", "c.efx2"}));
}

TEST(GroupResource, NodesPassLoadingOnByTheObjectsFlags) {
    CountingObject* loaded = nullptr;
    CountingObject* unloaded = nullptr;
    Ogre::SharedPtr<OvGroupResource> resource = resourceWithObjects("well.grp", loaded, unloaded);
    // Preloading skips the object already flagged as loaded, and unloading skips the one that is
    // not, so each object sees exactly one call. CountingObject leaves its flag alone when
    // preloaded, which is why the second object is still passed over by the unload that follows.
    resource->preloadResource(nullptr, true);
    resource->unloadResource();
    EXPECT_EQ(loaded->preloads, 0);
    EXPECT_EQ(loaded->unloads, 1);
    EXPECT_EQ(unloaded->preloads, 1);
    EXPECT_EQ(unloaded->unloads, 0);
}

TEST(GroupResource, ParticleAndBoardMakeNoObject) {
    OvParticleResource particle;
    OvBoardResource board;
    std::list<String> names;
    EXPECT_EQ(particle.createMovableObject(nullptr), nullptr);
    EXPECT_EQ(board.createBatchedObject(nullptr, OvGroupResource("x"), "n", Ogre::Vector3::ZERO,
                                        Ogre::Quaternion::IDENTITY, Ogre::Vector3::UNIT_SCALE, names),
              nullptr);
    // Set on the source first, so a copy constructor that simply copied the flag would fail the
    // check below.
    board.loaded = true;
    const OvBoardResource copy(board);
    EXPECT_FALSE(copy.loaded) << "a copy starts unloaded";
    EXPECT_EQ(copy.typeName, "BillboardSet");
}

TEST(GroupResourceManager, LoadGivesTheKeptResourceOrAFreshEmptyOne) {
    OvGroupResourceManager manager;
    EXPECT_EQ(&OvGroupResourceManager::getSingleton(), &manager);

    Ogre::SharedPtr<OvGroupResource> fresh = manager.load("house.grp", "General");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->name, "house.grp");
    EXPECT_TRUE(fresh->rootNode.childNodes.empty());
    EXPECT_TRUE(fresh->effects.empty());
    EXPECT_EQ(fresh->animationType, OvGroupResource::kNoAnimation);
    EXPECT_TRUE(fresh->randomStart);
    EXPECT_EQ(fresh->playSpeed, 1.0f);
    EXPECT_EQ(fresh.use_count(), 1) << "an unknown name is not kept";
    EXPECT_FALSE(manager.hasGroupResource("house.grp"));
    // fresh is still alive here, so a second object cannot reuse its address, and the inequality
    // proves that each load of an unknown name builds a new resource.
    EXPECT_NE(manager.load("house.grp", "General"), fresh);

    Ogre::SharedPtr<OvGroupResource> first(new OvGroupResource("house.grp"));
    manager.add("house.grp", first);
    manager.add("house.grp", Ogre::SharedPtr<OvGroupResource>(new OvGroupResource("house.grp")));
    EXPECT_EQ(manager.load("house.grp", "General"), first) << "of two adds the first stays";
    EXPECT_FALSE(manager.hasGroupResource("House.grp")) << "names compare exactly";
    EXPECT_EQ(manager.get_m_mapGroupResources_size(), 1u);

    // Before this, first has two holders, the local pointer and the table. Removing the entry
    // drops the table's share only.
    manager.remove("house.grp");
    EXPECT_FALSE(manager.getByName("house.grp"));
    EXPECT_EQ(first.use_count(), 1) << "the holder keeps it";
}

TEST(GroupResourceManager, SerializersOutliveRemoveAll) {
    OvGroupResourceManager manager;
    ASSERT_TRUE(manager.findSerializer("grp"));
    EXPECT_NE(dynamic_cast<OvGroupBinarySerializer*>(manager.findSerializer("grp").get()), nullptr);
    EXPECT_FALSE(manager.findSerializer("GRP"));

    Ogre::SharedPtr<OvGroupResourceSerializer> replacement(new OvGroupBinarySerializer());
    // Registering under a key already in use replaces the entry, unlike add for resources, where
    // the earlier entry wins.
    manager.registerSerializer("grp", replacement);
    EXPECT_EQ(manager.findSerializer("grp"), replacement);

    manager.add("a.grp", Ogre::SharedPtr<OvGroupResource>(new OvGroupResource("a.grp")));
    manager.add("b.grp", Ogre::SharedPtr<OvGroupResource>(new OvGroupResource("b.grp")));
    std::size_t seen = 0;
    for (auto it = manager.getGroupResourceIterator(); it.hasMoreElements(); it.moveNext())
        ++seen;
    EXPECT_EQ(seen, 2u);
    manager.removeAll();
    EXPECT_EQ(manager.get_m_mapGroupResources_size(), 0u);
    EXPECT_EQ(manager.findSerializer("grp"), replacement);
}

TEST(GroupResourceManager, UnloadsOnlyResourcesNoOneElseHolds) {
    OvGroupResourceManager manager;
    CountingObject* heldLoaded = nullptr;
    CountingObject* heldUnloaded = nullptr;
    CountingObject* freeLoaded = nullptr;
    CountingObject* freeUnloaded = nullptr;
    // held is a second reference beside the table's. The resource for free.grp is left with the
    // table's reference alone once the temporary passed to add is gone, and that difference
    // decides which of the two is unloaded.
    Ogre::SharedPtr<OvGroupResource> held = resourceWithObjects("held.grp", heldLoaded, heldUnloaded);
    manager.add("held.grp", held);
    manager.add("free.grp", resourceWithObjects("free.grp", freeLoaded, freeUnloaded));

    manager.unloadUnreferencedResources();
    EXPECT_EQ(heldLoaded->unloads, 0);
    // The counter can still be read because the table keeps the resource, and with it the node and
    // its objects.
    EXPECT_EQ(freeLoaded->unloads, 1);
    EXPECT_TRUE(manager.hasGroupResource("free.grp")) << "unloaded, not removed";
}
