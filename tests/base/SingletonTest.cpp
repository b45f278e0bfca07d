/*
 * Tests two kinds of singleton: a plain one built on first access, even when several threads ask
 * at once, and one that lives on a node below a mount object in a scene. A counter in Service's
 * constructor and a journal filled by Mounted's Awake and Init show what ran and in what order.
 * Both are shared by the whole file, so the tests that check them clear them first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/SceneSingleton.h"
#include "base/Singleton.h"
#include "engine/scene/Scene.h"

namespace {
// Atomic because a broken singleton could construct from several threads at once.
std::atomic<int> constructions{0};

class Service : public Singleton<Service> {
    friend class Singleton<Service>;
    Service() { ++constructions; }
};

std::vector<std::string> sceneJournal;

class Mounted : public SceneSingleton<Mounted> {
    friend class SceneSingleton<Mounted>;
    Mounted() = default;
    void Awake() override { sceneJournal.push_back("Awake"); }

public:
    void Init() override { sceneJournal.push_back("Init under " + GetNode().Parent()->Name()); }
    std::string GetMountObjectName() const override { return "[KORVALEN]"; }
};

class DefaultMounted : public SceneSingleton<DefaultMounted> {
    friend class SceneSingleton<DefaultMounted>;
    DefaultMounted() = default;
};
}  // namespace

TEST(Singleton, EveryAccessFromEveryThreadGetsTheOneInstance) {
    // Drops any earlier instance before the counter is zeroed, so the one construction counted
    // must come from the eight threads.
    Singleton<Service>::ResetForTests();
    constructions = 0;
    std::vector<Service*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &Service::Instance(); });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(constructions, 1);
    for (Service* service : seen) EXPECT_EQ(service, &Service::Instance());
}

TEST(Singleton, TheRuleTextIsKept) {
    EXPECT_EQ(Singleton<Service>::ErrorMessage.size(), 81u);
    EXPECT_EQ(Singleton<Service>::ErrorMessage.front(), ' ');
    EXPECT_EQ(SceneSingleton<Mounted>::ErrorMessage, Singleton<Service>::ErrorMessage);
}

TEST(SceneSingleton, MountsUnderItsMountObjectAndInitsAfterMounting) {
    engine::Scene scene;
    sceneJournal.clear();
    Mounted& first = Mounted::Instance();
    EXPECT_EQ(&Mounted::Instance(), &first);
    EXPECT_EQ(first.GetNode().Name(), "Mounted");
    // Init reads the parent's name, so it can only run once the node is mounted; Awake comes
    // before that.
    EXPECT_EQ(sceneJournal, (std::vector<std::string>{"Awake", "Init under [KORVALEN]"}));
    EXPECT_EQ(DefaultMounted::Instance().GetNode().Parent()->Name(), "[SingletonObjects]");
}

TEST(SceneSingleton, ReusesAnExistingMountObjectAndComesBackAfterItsNodeIsDestroyed) {
    engine::Scene scene;
    engine::Node* mount = scene.CreateNode("[KORVALEN]");
    Mounted& first = Mounted::Instance();
    EXPECT_EQ(first.GetNode().Parent(), mount);
    EXPECT_EQ(scene.TopLevelCount(), 1u) << "no second mount object";

    first.GetNode().Destroy();
    Mounted& second = Mounted::Instance();
    EXPECT_NE(&second, &first);
    // The mount object outlives the destroyed node and is used again.
    EXPECT_EQ(second.GetNode().Parent(), mount);
    EXPECT_EQ(mount->ChildCount(), 1u);
}
