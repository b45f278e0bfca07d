/*
 * Puts the listed layers into their starting state on waking, then opens the home page and starts
 * WeChat and the music.
 */
#include "screens/home/RootPage.h"

#include "engine/scene/Node.h"
#include "services/BuildSettings.h"
#include "services/SoundManager.h"
#include "services/WeChatBridge.h"
#include "ui/MyPage.h"

void RootPage::Awake() {
    for (const auto& node : groupNodes)
        if (node) node->SetActive(false);
    // Runs second, so a node in both lists ends up active.
    for (const auto& node : initActiveNodes)
        if (node) node->SetActive(true);
}

void RootPage::Start() {
    MyPage::RootCmd(CmdType::SwitchTo, "HomePage");
    WeChatBridge::Init(BuildSettings::Get().WeChatAppID);
    SoundManager::StartMusic();
}
