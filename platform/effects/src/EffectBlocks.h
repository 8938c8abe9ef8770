#pragma once
// Memory for effects, side by side in blocks, so that the frame update walks memory in order.

#include "Effect.h"

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace OrvelEffect {

/// Places for effects, taken from chunks that live as long as their owner, the manager; a place given back stays
/// poisoned for the address checker until it is taken again. Host thread only.
class EffectBlocks {
public:
    EffectBlocks() = default;
    EffectBlocks(const EffectBlocks&) = delete;
    EffectBlocks& operator=(const EffectBlocks&) = delete;

    void* take() {
        if (m_free.empty())
            grow();
        Block* block = m_free.back();
        m_free.pop_back();
        unpoison(block);
        return block;
    }
    void give(void* memory) {
        poison(memory);
        m_free.push_back(static_cast<Block*>(memory));
    }

private:
    static constexpr std::size_t kBlocksPerChunk = 256;
    struct alignas(alignof(Effect)) Block {
        unsigned char bytes[sizeof(Effect)];
    };

    void grow() {
        m_chunks.push_back(std::make_unique<Block[]>(kBlocksPerChunk));
        Block* chunk = m_chunks.back().get();
        // Handed out from the start of the chunk on.
        for (std::size_t i = kBlocksPerChunk; i > 0; --i) {
            poison(&chunk[i - 1]);
            m_free.push_back(&chunk[i - 1]);
        }
    }
    static void poison(void* block) {
#if defined(__SANITIZE_ADDRESS__)
        ASAN_POISON_MEMORY_REGION(block, sizeof(Block));
#else
        (void)block;
#endif
    }
    static void unpoison(void* block) {
#if defined(__SANITIZE_ADDRESS__)
        ASAN_UNPOISON_MEMORY_REGION(block, sizeof(Block));
#else
        (void)block;
#endif
    }

    std::vector<std::unique_ptr<Block[]>> m_chunks;
    std::vector<Block*> m_free;
};

/// Ends an effect made in a manager's blocks and gives its place back.
struct EffectDeleter {
    EffectBlocks* blocks = nullptr;
    void operator()(Effect* effect) const {
        effect->~Effect();
        blocks->give(effect);
    }
};

using EffectPtr = std::unique_ptr<Effect, EffectDeleter>;

} // namespace OrvelEffect
