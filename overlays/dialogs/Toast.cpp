/*
 * Shows one reusable line of text over the pages. Show finds the live toast or has Build make one
 * under the UI root, then Play sets the text, sizes the background to it and chains two alpha
 * tweens: fade in, then a delayed fade out that deactivates the node.
 */
#include "overlays/dialogs/Toast.h"

#include <utility>

#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenColor.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRoot.h"
#include "ui/MyPage.h"
#include "ui/PageBuilder.h"
#include "ui/Palette.h"

namespace {
constexpr int kToastDepth = 150;  // over the dialogs
constexpr float kPadding = 64, kHeight = 64;
constexpr float kWidestText = 620;  // a longer line (a folder's path) is set smaller
constexpr float kFadeInSeconds = 0.2f, kFadeOutSeconds = 0.4f;
}  // namespace

void Toast::Show(std::string text, float y) {
    // The Ref reads null once the toast has been destroyed, and a new one is then built.
    Toast* toast = instance ? instance.Get() : Build();
    if (!toast) {
        engine::Log::Warning("Toast: no UI root to show \"{}\" on", text);
        return;
    }
    toast->Play(std::move(text), y);
}

Toast* Toast::Build() {
    // The pages' own root is preferred; the engine's current one serves when that is not set.
    engine::UIRoot* ui = MyPage::uiRoot ? MyPage::uiRoot.Get() : engine::UIRoot::Current();
    if (!ui) return nullptr;
    engine::Node& node = PageBuilder::Child(ui->GetNode(), "Toast", 0, kHomeY);
    node.AddComponent<engine::Panel>().depth = kToastDepth;
    auto& toast = node.AddComponent<Toast>();
    toast.bg =
        &PageBuilder::SpriteNode(node, "bg", "toast", 0, 0, kHeight, kHeight, engine::Sprite::Type::Sliced);
    toast.label = &PageBuilder::FittedText(toast.bg->GetNode(), "label", "", 0, 2, kWidestText, kHeight - 16,
                                           {.size = 30, .color = palette::kWhite, .depth = 1});
    toast.label->maxLineCount = 1;
    instance = &toast;
    return &toast;
}

void Toast::Play(std::string text, float y) {
    GetNode().SetLocalPosition({0, y, 0});
    GetNode().SetActive(true);
    if (!bg || !label) return;
    label->SetText(std::move(text));
    bg->width = label->printedSize().width + kPadding;
    engine::Node& face = bg->GetNode();
    // Starts from invisible even when a toast is already showing, so a replaced text fades in
    // afresh.
    bg->SetAlpha(0);
    auto& in = engine::TweenAlpha::Begin(face, kFadeInSeconds, 1);
    // The tween callbacks hold a Ref because the toast may be destroyed before they run.
    in.SetOnFinished([self = engine::Ref<Toast>(this)] {
        if (!self || !self->bg) return;
        auto& out = engine::TweenAlpha::Begin(self->bg->GetNode(), kFadeOutSeconds, 0);
        // The hold is simply the fade-out's delay.
        out.delay = kHoldSeconds;
        out.SetOnFinished([self] {
            if (self) self->GetNode().SetActive(false);
        });
        out.PlayForward();
    });
    in.PlayForward();
}
