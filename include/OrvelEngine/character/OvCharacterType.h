#pragma once
// Small types shared by characters, avatars and their callers.

#include "OrvelEngine/OvPrerequisites.h"

namespace OrvelEngine {

/// What kind of actor a character is. The engine tells only players, pets and the default apart; other values are
/// the host's.
enum eCharType : std::int32_t {
    /// The player's own character.
    CharTypePlayer = 0,
    /// Another player; also a player type.
    CharTypeOtherPlayer = 1,
    CharTypePet = 3,
    /// A new character, and what an avatar without a character reports.
    CharTypeDefault = 7,
};

inline bool isPlayerType(eCharType type) {
    return type == CharTypePlayer || type == CharTypeOtherPlayer;
}

/// An equipment part: the Id of one of the character kind's tag points.
using eEquipPart = unsigned int;

/// The wing part: its equipment id is itself the appearance id, with no equipment descriptor.
inline constexpr eEquipPart kEquipPartWing = 4;

/// The object id that stands for no character.
inline constexpr unsigned int kNoCharacterId = 0xFFFFFFFFu;

} // namespace OrvelEngine
