#pragma once
// WeChatBridge: shares a link card or a screenshot to the chat app, through its Android entry class.

#include <functional>
#include <string>
#include <string_view>

#include "engine/render/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

// Static from the callers' side. Every share reaches kEntryClass through engine::platform::AndroidInterop;
// where there is no Java layer (the desktop) nothing is sent, though pictures are still encoded. The chat
// app answers nothing, so failures there never come back. `isTimeline` false sends to a chat chosen in
// the chat app, true posts to the player's timeline.
//
// Screenshots are taken by the bridge component: a WeChatBridge placed in the scene becomes it when it
// wakes; otherwise the first screenshot makes one on a new top-level node "WeChatBridge". Main thread only.
class WeChatBridge : public engine::Component {
public:
    static constexpr std::string_view kEntryClass = "com.korvalen.tallyfern.wxapi.WXEntryActivity";
    // The strip along the bottom of the screen that a screenshot leaves out, in device pixels.
    static constexpr int kScreenshotCut = 200;

    // Registers the app with the chat app. An id that is not "wx" and 16 hexadecimal digits is refused
    // with a warning naming it.
    static void Init(const std::string& appID);
    // A link card: the thumbnail goes as PNG; an empty thumbnail is logged and the card goes without.
    static void ShareURL(const std::string& title, const std::string& description,
                         const engine::RgbImage& thumb, const std::string& url, bool isTimeline);
    // A picture, as PNG; an empty one is logged and nothing is sent.
    static void ShareImage(const engine::RgbImage& image, bool isTimeline);
    // Captures the frame now being drawn, less its bottom kScreenshotCut pixels, and shares it one frame
    // later; then calls onComplete, also when no picture could be taken. Call it before the frame is
    // drawn (from input or an update), so the capture sees what that frame shows.
    static void ShareScreenshot(bool isTimeline, std::function<void()> onComplete);

protected:
    void Awake() override;

private:
    static WeChatBridge* Instance();
    static engine::Sequence Screenshot(bool isTimeline, std::function<void()> onComplete);

    static inline engine::Ref<WeChatBridge> instance;
};
