/*
 * Checks the player's gold, name and offline account. Gold and name are kept in the preference
 * store, and a gold change then runs the callbacks in onGoldChanged. LogIn answers through its
 * callback before it returns.
 */
#include "content/User.h"

#include <vector>

#include <gtest/gtest.h>

#include "ContentTest.h"
#include "content/PrefsKey.h"
#include "engine/io/Prefs.h"

namespace {

using UserTest = ContentTest;

TEST_F(UserTest, GoldIsStoredAndReportedToEveryListener) {
    EXPECT_EQ(User::gold(), 0);
    std::vector<int> seen;
    // Callbacks read the amount through User::gold(), so the new value must be in place before
    // they run: 5 gives 5 and -5, and 8 gives only -8 once the first is removed.
    const CallbackList::Handle first = User::onGoldChanged.Add([&seen] { seen.push_back(User::gold()); });
    const CallbackList::Handle second = User::onGoldChanged.Add([&seen] { seen.push_back(-User::gold()); });
    User::gold(5);
    User::onGoldChanged.Remove(first);
    User::gold(8);
    User::onGoldChanged.Remove(second);
    User::gold(9);
    EXPECT_EQ(seen, (std::vector<int>{5, -5, -8}));
    EXPECT_EQ(engine::Prefs().GetInt(PrefsKey::GOLD), 9);
    EXPECT_TRUE(User::onGoldChanged.empty());
}

TEST_F(UserTest, TheNameIsAbsentUntilSet) {
    EXPECT_EQ(User::username(), std::nullopt);
    User::username("玩家一");
    EXPECT_EQ(User::username(), "玩家一");
    User::username("");
    EXPECT_EQ(User::username(), "") << "an empty name is a name";
    User::username(std::nullopt);
    EXPECT_FALSE(engine::Prefs().HasKey(PrefsKey::USER_NAME));
}

TEST_F(UserTest, TheOfflineAccountLogsInAtOnceAndNeverSignsUp) {
    EXPECT_FALSE(User::isAuthenticated());
    std::vector<bool> answers;
    User::LogIn([&answers](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{true});
    // LogIn accepts an empty callback; SignUp gets a real one but does not call it, so answers
    // still holds one entry.
    User::LogIn({});
    User::SignUp("玩家一", [&answers](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{true});
}

}  // namespace
