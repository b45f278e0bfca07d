#include "services/WeChatBridge.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/io/Log.h"
#include "engine/platform/AndroidInterop.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using engine::platform::AndroidInterop;
using engine::platform::JavaArgs;

constexpr std::string_view kNodeName = "WeChatBridge";

bool IsAppID(std::string_view id) {
    return id.size() == 18 && id.starts_with("wx") && std::all_of(id.begin() + 2, id.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

void CallEntryClass(std::string_view method, const JavaArgs& args) {
    AndroidInterop& java = AndroidInterop::Current();
    if (java.Available()) java.CallStatic(WeChatBridge::kEntryClass, method, args);
}

// Asks the device for the frame it is drawing, less the bottom strip; false, after logging, when there is
// nothing to capture.
bool RequestScreenshot(const std::shared_ptr<engine::RgbImage>& into) {
    engine::RenderDevice* device = engine::RenderDevice::Current();
    if (!device) {
        engine::Log::Warning("WeChatBridge :: there is no screen to capture; the screenshot is not shared");
        return false;
    }
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height() - WeChatBridge::kScreenshotCut;
    if (width <= 0 || height <= 0) {
        engine::Log::Warning(
            "WeChatBridge :: a {}×{} screen leaves nothing to capture above its bottom {} pixels", width,
            engine::Screen::Height(), WeChatBridge::kScreenshotCut);
        return false;
    }
    // Device rows count from the top: the region runs from the top edge down to the strip.
    const engine::Rect region{0, 0, static_cast<float>(width), static_cast<float>(height)};
    device->CaptureAtPresent(region, [into](engine::RgbImage image) { *into = std::move(image); });
    return true;
}

}  // namespace

void WeChatBridge::Init(const std::string& appID) {
    if (!IsAppID(appID)) {
        engine::Log::Warning(
            "WeChatBridge :: app id \"{}\" is not \"wx\" and 16 hexadecimal digits; not registered", appID);
        return;
    }
    CallEntryClass("registerApp", {appID});
}

void WeChatBridge::ShareURL(const std::string& title, const std::string& description,
                            const engine::RgbImage& thumb, const std::string& url, bool isTimeline) {
    std::vector<std::uint8_t> thumbPng;
    if (thumb.Empty())
        engine::Log::Warning("WeChatBridge :: link \"{}\" is shared without a thumbnail: none was given",
                             url);
    else
        thumbPng = thumb.EncodePng();  // a failure is logged by the encoder
    CallEntryClass("shareURL", {title, description, std::move(thumbPng), url, isTimeline});
}

void WeChatBridge::ShareImage(const engine::RgbImage& image, bool isTimeline) {
    if (image.Empty()) {
        engine::Log::Warning("WeChatBridge :: an empty picture is not shared");
        return;
    }
    std::vector<std::uint8_t> png = image.EncodePng();
    if (png.empty()) return;  // logged by the encoder
    CallEntryClass("shareImage", {std::move(png), isTimeline});
}

void WeChatBridge::ShareScreenshot(bool isTimeline, std::function<void()> onComplete) {
    if (WeChatBridge* bridge = Instance())
        bridge->StartSequence(Screenshot(isTimeline, std::move(onComplete)));
    else if (onComplete)
        onComplete();
}

void WeChatBridge::Awake() {
    instance = this;
}

// A bridge asleep on an inactive node cannot run the routine: a fresh one takes over.
WeChatBridge* WeChatBridge::Instance() {
    if (WeChatBridge* existing = instance.Get(); existing && existing->GetNode().ActiveInHierarchy())
        return existing;
    if (!engine::Scene::HasCurrent()) {
        engine::Log::Error("WeChatBridge :: there is no scene to take a screenshot in; nothing is shared");
        return nullptr;
    }
    engine::Node* node = engine::Scene::Current().CreateNode(std::string(kNodeName));
    return &node->AddComponent<WeChatBridge>();
}

// The picture arrives when the device presents this frame, which is over by the end of the frame.
engine::Sequence WeChatBridge::Screenshot(bool isTimeline, std::function<void()> onComplete) {
    const auto picture = std::make_shared<engine::RgbImage>();
    const bool requested = RequestScreenshot(picture);
    co_await engine::EndOfFrame{};
    co_await engine::NextFrame{};
    if (!picture->Empty())
        ShareImage(*picture, isTimeline);
    else if (requested)
        engine::Log::Warning("WeChatBridge :: the frame was not captured; the screenshot is not shared");
    if (onComplete) onComplete();
}
