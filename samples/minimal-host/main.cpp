// The smallest host: opens the engine on a window of its own, draws one frame and leaves.
#include <OrvelEngine/OrvelEngine.h>

class MinimalHost : public OrvelEngine::OvApplication {
public:
    bool onFrameEnded(float) override {
        getRenderDevice()->quit();
        return true;
    }
};

int main() {
    MinimalHost host;
    OrvelEngine::OvRenderDevice::DisplayMode mode;
    OrvelEngine::OvApplication::AppConfig config;
    if (!host.initialize(mode, "minimal host", "", 0, 0, config))
        return 1;
    host.run();
    return 0;
}
