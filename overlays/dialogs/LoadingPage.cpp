#include "overlays/dialogs/LoadingPage.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "ui/MyPage.h"

void LoadingPage::Show() {
    MyPage::RootCmd(CmdType::PopUp, kPageName);
}

void LoadingPage::Hide() {
    MyPage::RootCmd(CmdType::PopDown, "");
}

// Clockwise, from the time itself rather than by steps, so the angle never drifts.
void LoadingPage::Update() {
    if (!spinner) return;
    const double turned = std::fmod(GetScene().GetClock().UnscaledTime() * kDegreesPerSecond, 360.0);
    spinner->SetLocalRotation(engine::Quat::FromEuler({0, 0, -static_cast<float>(turned)}));
}
