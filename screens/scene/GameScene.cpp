#include "screens/scene/GameScene.h"

#include "engine/scene/Node.h"
#include "overlays/canvas/TutorialCanvasTemplate.h"
#include "overlays/dialogs/DialogTemplates.h"
#include "play/game/CompletePageTemplate.h"
#include "play/game/GamePageTemplate.h"
#include "screens/challenge/ChallengeTemplates.h"
#include "screens/home/Frame.h"
#include "screens/home/FrameTemplate.h"
#include "screens/home/HomeTemplates.h"
#include "screens/home/RootPage.h"
#include "screens/records/RecordsTemplates.h"
#include "screens/scene/SaveWarning.h"
#include "screens/stages/StageTemplates.h"
#include "tutorial/how2play/TutorialMgr.h"
#include "ui/MyPage.h"

void GameScene::RegisterTemplates() {
    HomeTemplates::Register();
    StageTemplates::Register();
    ChallengeTemplates::Register();
    DialogTemplates::Register();
    GamePageTemplate::Register();
    CompletePageTemplate::Register();
    RecordsTemplates::Register();
}

MyPage& GameScene::BuildPages(engine::Node& uiRoot) {
    auto& root = uiRoot.CreateChild("Pages")->AddComponent<MyPage>();
    root.SwitchTransitionIn = SwitchTransitionType::SlideInRight;
    root.SwitchTransitionOut = SwitchTransitionType::SlideOutRight;
    root.PopupTransitionIn = PopupTransitionType::ScaleIn;
    root.PopupTransitionOut = PopupTransitionType::ScaleOut;
    root.SlideTransitionIn = SwitchTransitionType::SlideInDown;
    root.SlideTransitionOut = SwitchTransitionType::SlideOutDown;
    return root;
}

void GameScene::Build(engine::Node& uiRoot) {
    RegisterTemplates();
    engine::Node& frame = FrameTemplate::Build(uiRoot);
    TutorialCanvasTemplate::Build(uiRoot);
    // Listening before any round can ask for a tutorial.
    TutorialMgr::Mount(uiRoot);
    // The root page boots last, once every layer it starts exists; its fields are set while it sleeps.
    // It wakes the frame, which is built asleep, with the resource bar switched off: the bar belongs to
    // the inner pages, and the game opens on the home page.
    MyPage& root = BuildPages(uiRoot);
    engine::Node& pages = root.GetNode();
    pages.SetActive(false);
    auto& boot = pages.AddComponent<RootPage>();
    pages.AddComponent<SaveWarning>();
    boot.groupNodes.push_back(frame.GetComponent<Frame>()->resourceBar);
    boot.initActiveNodes.emplace_back(&frame);
    pages.SetActive(true);
}
