#include "engine/ui/ComponentKind.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

struct Plain : Component {};

struct Drawn : Widget {
    void Fill(DrawList&, RenderDevice*) override {}
};

// Its Component part does not start the object, so finding it as a widget must move the pointer.
struct Padding {
    virtual ~Padding() = default;
    double padding[3]{};
};
struct Offset : Padding, Drawn {};

TEST(ComponentKindTest, FindsWidgetsAndPanelsAsACastWould) {
    Scene scene;
    Node* node = scene.CreateNode("mixed");
    EXPECT_EQ(FirstWidget(*node), nullptr);
    EXPECT_EQ(FirstPanel(*node), nullptr);

    Plain& plain = node->AddComponent<Plain>();
    Panel& panel = node->AddComponent<Panel>();
    Offset& offset = node->AddComponent<Offset>();
    node->AddComponent<Drawn>();
    node->AddComponent<Panel>();

    // Asked twice: once learning each class, once from what was learnt.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(AsWidget(plain), nullptr);
        EXPECT_EQ(AsWidget(panel), nullptr);
        EXPECT_EQ(AsWidget(offset), static_cast<Widget*>(&offset));
        EXPECT_EQ(FirstWidget(*node), node->GetComponent<Widget>());
        EXPECT_EQ(FirstPanel(*node), &panel);
    }
}

}  // namespace
}  // namespace engine
