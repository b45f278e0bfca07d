/*
 * Keeps one pending message with its two callbacks at class level and shows it through whichever
 * alert page is enabled. Show stores them and asks the root page for the pop-up; enabling the page
 * then copies the message to its label. Either button ends in Close, which runs the chosen
 * callback, pops the page down and empties the stored state.
 */
#include "overlays/dialogs/Alert.h"

#include <cstddef>
#include <limits>
#include <utility>

#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "ui/MyPage.h"

void Alert::Show(std::string msg, std::function<void()> _ok_callback,
                 std::function<void()> _cancel_callback) {
    // Stored before the pop-up, since OnEnable reads the message from here.
    info_str = std::move(msg);
    ok_callback = std::move(_ok_callback);
    cancel_callback = std::move(_cancel_callback);
    if (live) live->ShowMessage();
    MyPage::RootCmd(CmdType::PopUp, "Alert");
}

void Alert::Awake() {
    if (ok)
        ok->onClick.Add([this] { OnOk(); });
    else
        engine::Log::Error("Alert: page \"{}\" has no \"ok\" button; it cannot be confirmed",
                           GetNode().Name());
    if (cancel)
        cancel->onClick.Add([this] { OnCancel(); });
    else
        engine::Log::Error("Alert: page \"{}\" has no \"cancel\" button; it cannot be cancelled",
                           GetNode().Name());
}

void Alert::OnEnable() {
    live = this;
    // Last among the pages: drawn and hit above those made after the alert was.
    GetNode().SetSiblingIndex(std::numeric_limits<std::size_t>::max());
    ShowMessage();
}

void Alert::OnDisable() {
    // Another alert may have been enabled since and taken over `live`; that one must stay
    // registered.
    if (live.Get() == this) live.Reset();
}

void Alert::ShowMessage() {
    if (info)
        info->SetText(info_str);
    else
        engine::Log::Error("Alert: page \"{}\" has no \"info\" label; message \"{}\" not shown",
                           GetNode().Name(), info_str);
}

void Alert::OnOk() {
    Close(ok_callback);
}
void Alert::OnCancel() {
    Close(cancel_callback);
}

// `chosen` refers to one of the stored callbacks. An empty one is skipped, so a button without a
// callback just closes the alert.
void Alert::Close(const std::function<void()>& chosen) {
    // A copy runs: the callback may call Show, which replaces the stored one while it is running.
    if (const std::function<void()> callback = chosen) callback();
    MyPage::RootCmd(CmdType::PopDown, "");
    info_str.clear();
    ok_callback = nullptr;
    cancel_callback = nullptr;
}
