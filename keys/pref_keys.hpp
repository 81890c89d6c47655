#pragma once
// Every key the game keeps in the PreferenceStore, in one place. Keys are exact,
// case-sensitive strings; a missing integer reads 0 and a missing string reads empty.

#include <string>

namespace pref_keys {

// Integer: the coin balance; completion adds 1000, nothing spends it.
inline constexpr const char* kCoins = "coins";
// Integer, 1 = the level with that index has been completed (see levelFlag).
inline constexpr const char* kLevelFlagPrefix = "VornStudio";
// Integer, 1 = the profile panel has been offered on the main menu's first start.
inline constexpr const char* kGetInfo = "GetInfo";
// Integer, 1 = a profile has been saved.
inline constexpr const char* kUserInfo = "UserInfo";
// String: the player's name.
inline constexpr const char* kUserName = "UserName";
// Integer: index of the chosen avatar picture.
inline constexpr const char* kUserProfile = "UserProfile";

// The completion-flag key of a level index: the prefix followed by the index in decimal.
// The index must be non-negative.
inline std::string levelFlag(int levelIndex) {
    return kLevelFlagPrefix + std::to_string(levelIndex);
}

}  // namespace pref_keys
