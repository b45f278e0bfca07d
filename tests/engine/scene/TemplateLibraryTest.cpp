/*
 * Registers a builder for one template and checks that loading it builds it once per scene, under
 * an inactive holder, and returns the same node afterwards. The build counter tells a cached
 * result from a rebuilt one.
 */
#include "engine/scene/TemplateLibrary.h"

#include <gtest/gtest.h>

#include "engine/io/LogCapture.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
struct TemplateLibraryTest : testing::Test {
    void SetUp() override {
        TemplateLibrary::ResetForTests();
        TemplateLibrary::Register("Tile", [this](Node& root) {
            ++builds;
            root.CreateChild("face");
        });
    }
    // The registered builder captures this fixture, so it must be dropped before the fixture is
    // destroyed.
    void TearDown() override { TemplateLibrary::ResetForTests(); }

    int builds = 0;
};
}  // namespace

TEST_F(TemplateLibraryTest, BuildsOnceUnderAHiddenInactiveHolderAndKeepsIt) {
    Scene scene;
    Node* tile = TemplateLibrary::Load("Tile");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Name(), "Tile");
    EXPECT_NE(tile->FindChild("face"), nullptr);
    EXPECT_FALSE(tile->ActiveInHierarchy()) << "a template is never live";
    ASSERT_NE(tile->Parent(), nullptr);
    EXPECT_EQ(tile->Parent()->Parent(), nullptr) << "the holder sits at the top of the scene";
    EXPECT_FALSE(tile->Parent()->ActiveSelf());

    EXPECT_EQ(TemplateLibrary::Load("Tile"), tile);
    EXPECT_EQ(builds, 1);

    Node* copy = scene.Instantiate(*tile);
    // The template's own flag is on and only its holder is inactive, so a copy placed outside the
    // holder is live at once.
    EXPECT_TRUE(copy->ActiveInHierarchy()) << "copies placed in the scene are live";
}

TEST_F(TemplateLibraryTest, AnUnknownNameGivesNothingAndOneWarningNamingIt) {
    Scene scene;
    LogCapture log;
    EXPECT_EQ(TemplateLibrary::Load("Ghost"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Ghost\""));
}

TEST_F(TemplateLibraryTest, ATemplateIsBuiltAgainInANewScene) {
    {
        // The inner block ends this scene, and the template built in it, before the second scene
        // is created.
        Scene first;
        ASSERT_NE(TemplateLibrary::Load("Tile"), nullptr);
    }
    Scene second;
    Node* tile = TemplateLibrary::Load("Tile");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(&tile->GetScene(), &second);
    EXPECT_EQ(builds, 2);
}
