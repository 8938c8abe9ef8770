#pragma once
// The game's download: a pedlar whose coat comes from the launcher.

#include <OgreVector.h>

#include <memory>
#include <string>
#include <vector>

namespace rk::os {
class ChildProcess;
}

namespace OrvelEngine {
class OvCharacter;
class OvScene;
} // namespace OrvelEngine

namespace village {

/// A pedlar whose coat is not installed with the game. Called the first time, he comes as his grey stand-in while
/// the village's launcher, a program of its own started then, is asked for his package; once it has arrived he
/// stands as himself, striped coat and staff. Host thread only.
class PedlarVisit {
public:
    PedlarVisit();
    /// Tells the launcher that the game needs nothing more and waits a little for it to end.
    ~PedlarVisit();
    PedlarVisit(const PedlarVisit&) = delete;
    PedlarVisit& operator=(const PedlarVisit&) = delete;

    /// Brings the pedlar to `spot`, facing `towards`. False, with the reason in `why`, when he cannot come.
    bool call(OrvelEngine::OvScene& scene, const Ogre::Vector3& spot, const Ogre::Vector3& towards, std::string& why);
    /// Once a frame, the front end's part of a host frame: hears the launcher, asks it for what is missing, and takes
    /// what came. True on the frame the pedlar changes into himself.
    bool update();

    OrvelEngine::OvCharacter* pedlar() const { return m_pedlar; }
    /// The characters that the front end has switched back to themselves so far.
    const std::vector<OrvelEngine::OvCharacter*>& back() const { return m_back; }
    /// Whether he stands as his stand-in, waiting for his package.
    bool waiting() const;
    /// Whether the launcher, once started, has ended.
    bool launcherGone();

private:
    bool makePedlar(std::string& why);

    std::unique_ptr<rk::os::ChildProcess> m_launcher;
    OrvelEngine::OvCharacter* m_pedlar = nullptr;
    std::vector<OrvelEngine::OvCharacter*> m_back;
    bool m_arrived = false;
};

} // namespace village
