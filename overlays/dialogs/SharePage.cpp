/*
 * Turns a tap on the sheet into one of four kinds of share. Awake prepares the thumbnail and links
 * the two buttons to Share, which decides by whether the chat app is available and by isImage, as
 * the last page message left it. A link is handed over at once, while a screenshot needs the
 * sheet's controls hidden first and restored after the capture. Each path ends by sliding the
 * sheet out.
 */
#include "overlays/dialogs/SharePage.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/io/Log.h"
#include "engine/platform/SystemServices.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Node.h"
#include "engine/ui/UIEventListener.h"
#include "overlays/dialogs/DesktopShare.h"
#include "overlays/dialogs/Toast.h"
#include "services/BuildSettings.h"
#include "services/WeChatBridge.h"
#include "ui/MyPage.h"

namespace {

constexpr const char* kShareTitle = "字林奇旅";
constexpr const char* kShareDescription = "猜成语、猜电影";

// The picture is the sprite of that name, drawn at side × side pixels over white (the card has no
// transparency); empty, after the atlas has logged why, when there is no such sprite.
engine::RgbImage LoadPicture(std::string_view name, int side) {
    const engine::SurfacePtr surface = engine::SpriteAtlas::Shared().Rasterise(name, side, side);
    if (!surface) return {};
    // Three bytes a pixel, with rows packed end to end.
    engine::RgbImage picture{side, side,
                             std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 3)};
    // Rasterise gives RGBA32: red, green, blue, alpha bytes in that order.
    for (int y = 0; y < side; ++y) {
        // Surface rows may be padded, so they are stepped by pitch and not by side * 4.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < side; ++x) {
            const std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(x) * 4;
            const int alpha = pixel[3];
            std::uint8_t* out = &picture.rgb[(static_cast<std::size_t>(y) * side + x) * 3];
            // Blends over white, with 127 added so that the division rounds to nearest. A channel
            // of 100 at alpha 128 gives (12800 + 32385 + 127) / 255 = 177; alpha 0 gives 255 and
            // alpha 255 leaves the channel as it is.
            for (int channel = 0; channel < 3; ++channel)
                out[channel] =
                    static_cast<std::uint8_t>((pixel[channel] * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    }
    return picture;
}

void OnClick(const engine::Ref<engine::Node>& node, const char* field, const engine::Node& page,
             std::function<void()> action) {
    // A missing node costs only its own action; the caller goes on to wire the others.
    if (!node) {
        engine::Log::Error("SharePage: page \"{}\" has no \"{}\"", page.Name(), field);
        return;
    }
    engine::UIEventListener::Get(*node).onClick.Add(
        [action = std::move(action)](engine::Node&) { action(); });
}

}  // namespace

void SharePage::Awake() {
    shareImage = LoadPicture("share", kThumbnailSide);
    OnClick(bg, "bg", GetNode(), [] { MyPage::RootCmd(CmdType::SlideOut, ""); });
    OnClick(friends_btn, "friends_btn", GetNode(), [this] { Share(false); });
    OnClick(circles_btn, "circles_btn", GetNode(), [this] { Share(true); });
}

void SharePage::Share(bool isTimeline) {
    if (!DesktopShare::ChatAppAvailable()) {
        if (isImage) {
            ShowControls(false);
            StartSequence(SaveScreenshot());
        } else {
            CopyLink();
        }
        return;
    }
    if (!isImage) {
        WeChatBridge::ShareURL(kShareTitle, kShareDescription, shareImage, BuildSettings::Get().WebsiteURL,
                               isTimeline);
        MyPage::RootCmd(CmdType::SlideOut, "");
        return;
    }
    ShowControls(false);
    // The bridge reports back later, when the page may be gone, hence the Ref. The slide-out is
    // sent either way.
    WeChatBridge::ShareScreenshot(isTimeline, [page = engine::Ref<SharePage>(this)] {
        if (page) page->ShowControls(true);
        MyPage::RootCmd(CmdType::SlideOut, "");
    });
}

void SharePage::CopyLink() {
    const std::string& url = BuildSettings::Get().WebsiteURL;
    engine::platform::SystemServices::Current().SetClipboardText(url);
    engine::Log::Info("SharePage: no chat app here; the link {} is on the clipboard", url);
    MyPage::RootCmd(CmdType::SlideOut, "");
    Toast::Show(kLinkCopied);
}

engine::Sequence SharePage::SaveScreenshot() {
    // Shared between this sequence and the capture callback, so the buffer exists for whichever of
    // them finishes last. Without a render device it stays empty and is still passed to
    // SavePicture, whose result picks the message below.
    const auto picture = std::make_shared<engine::RgbImage>();
    if (engine::RenderDevice* device = engine::RenderDevice::Current())
        device->CaptureAtPresent(std::nullopt,
                                 [picture](engine::RgbImage image) { *picture = std::move(image); });
    // The capture is filled in when the frame is presented, so the picture is read only after the
    // next frame has begun.
    co_await engine::EndOfFrame{};
    co_await engine::NextFrame{};
    const auto file = DesktopShare::SavePicture(*picture);
    // The three nodes would otherwise still be inactive when the sheet is next slid in.
    ShowControls(true);
    MyPage::RootCmd(CmdType::SlideOut, "");
    // The screenshot is the game page's.
    Toast::Show(file ? "截图已保存到 " + file->parent_path().string() : std::string("截图未能保存"),
                Toast::kGameY);
}

void SharePage::ShowControls(bool shown) {
    // Pointers spare copying the Refs; a node the page lacks is skipped.
    for (const engine::Ref<engine::Node>* node : {&bg, &friends_btn, &circles_btn})
        if (*node) (*node)->SetActive(shown);
}
