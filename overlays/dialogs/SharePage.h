#pragma once
// SharePage: the sheet that shares the game to the chat app, as a link card or as a screenshot.

#include "engine/render/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

// The page "SharePage" (template in DialogTemplates), slid in with "SharePage/URL" (the home page: a link
// card) or "SharePage/Image" (the game page: a screenshot). `bg` closes the sheet; `friends_btn` shares to
// a chat, `circles_btn` to the timeline. A link share closes the sheet at once. A screenshot share hides
// the three nodes so the picture shows the game only, and brings them back and closes the sheet when the
// chat-app bridge reports it done.
//
// Where the chat app does not exist (the desktop) both buttons do what the desktop can: a link share puts
// the game's address on the clipboard and says so ("链接已复制"); a screenshot share saves the picture in
// the player's pictures folder (DesktopShare) and says where. Either way the sheet closes.
class SharePage : public engine::Component {
public:
    static constexpr int kThumbnailSide = 120;  // pixels; the chat app wants link thumbnails small
    static constexpr const char* kLinkCopied = "链接已复制";

    engine::Ref<engine::Node> bg;
    engine::Ref<engine::Node> friends_btn;
    engine::Ref<engine::Node> circles_btn;
    engine::RgbImage shareImage;  // the picture "share", the link card's thumbnail
    bool isImage = false;

    SharePage() {
        HandleMessage<&SharePage::URL>("URL");
        HandleMessage<&SharePage::Image>("Image");
    }
    SharePage(const SharePage&) = default;

    // Page messages: what the two buttons share.
    void URL() { isImage = false; }
    void Image() { isImage = true; }

    void Share(bool isTimeline);

protected:
    // Loads the thumbnail and attaches the handlers, once per page node.
    void Awake() override;

private:
    void ShowControls(bool shown);
    void CopyLink();
    // The frame without the sheet's controls, taken when it is presented and saved a frame later.
    engine::Sequence SaveScreenshot();
};
