/*
 * Puts the static content tables and the content singletons back to their initial state in one
 * call, so that a test does not see data loaded by an earlier one.
 */
#include "tests/support/ContentReset.h"

#include "content/Challenge.h"
#include "content/ChallengeData.h"
#include "content/Configuration.h"
#include "content/DataCenter.h"
#include "content/GameData.h"
#include "content/Level.h"
#include "content/PlayerData.h"
#include "content/Stage.h"
#include "content/WordDictionary.h"

namespace gametest {

void ResetContent() {
    Data::Configuration::ResetForTests();
    Data::Level::ResetForTests();
    Data::Stage::ResetForTests();
    Data::Challenge::ResetForTests();
    Singleton<GameData>::ResetForTests();
    Singleton<PlayerData>::ResetForTests();
    Singleton<ChallengeData>::ResetForTests();
    DataCenter::ResetForTests();
    WordDictionary::ResetForTests();
    // This flag is a static member, outside the singleton instance, so it is cleared separately.
    PlayerData::debugLog = false;
}

}  // namespace gametest
