#include "ui/MyButton.h"

#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "ui/MyPage.h"

namespace {

engine::Camera* LiveCameraAtOrBelow(const engine::Node& node) {
    for (engine::Camera* camera : node.GetComponents<engine::Camera>())
        if (camera->IsActiveAndEnabled()) return camera;
    for (std::size_t child = 0; child < node.ChildCount(); ++child)
        if (engine::Camera* camera = LiveCameraAtOrBelow(*node.GetChild(child))) return camera;
    return nullptr;
}

MyPage* NearestPage(engine::Node& node) {
    for (engine::Node* at = &node; at; at = at->Parent())
        if (auto* page = at->GetComponent<MyPage>()) return page;
    return nullptr;
}

}  // namespace

void MyButton::Awake() {
    for (const engine::Node* at = GetNode().Parent(); at && !cam; at = at->Parent())
        cam = LiveCameraAtOrBelow(*at);
    if (!cam) cam = engine::Camera::Main();
}

void MyButton::Update() {
    if (engine::Input::GetMouseButtonDown(0) && IsUnderPointer()) Fire();
}

// The engine has 2D colliders only, so the pointer is tested against them alone.
bool MyButton::IsUnderPointer() const {
    const engine::Camera* camera = cam ? cam.Get() : engine::Camera::Main();
    if (!camera) {
        engine::Log::Warning("MyButton \"{}\": no camera to place the pointer; the press is ignored",
                             GetNode().Name());
        return false;
    }
    const engine::Vec3 world = camera->ScreenToWorld(engine::Input::MousePosition());
    // Only the nearest area counts, as for every other button: a tap on a dialog's veil must not reach a
    // command button under it.
    const engine::BoxCollider2D* hit = engine::Physics2D::OverlapPoint(GetScene(), world);
    return hit && &hit->GetNode() == &GetNode();
}

void MyButton::Fire() {
    if (rootCmd) {
        MyPage::RootCmd(type, cmd);
        return;
    }
    if (MyPage* page = NearestPage(GetNode())) {
        page->Cmd(type, cmd);
        return;
    }
    engine::Log::Warning("MyButton \"{}\": no page above it to run \"{}\"; ignored", GetNode().Name(), cmd);
}
