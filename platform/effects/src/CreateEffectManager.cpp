// The library's one export; everything else stays hidden.
#include "EffectManager.h"

extern "C" __attribute__((visibility("default"))) OrvelEffect::IEffectManager* CreateEffectManager() {
    return new OrvelEffect::EffectManager();
}
