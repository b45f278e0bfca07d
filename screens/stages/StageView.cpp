#include "screens/stages/StageView.h"

#include <cmath>

#include "base/NotificationCenter.h"
#include "content/GameData.h"
#include "content/PlayerData.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "ui/MyPage.h"

StageView::StageView() {
    HandleMessage<&StageView::Refresh>("Refresh");
}

void StageView::Awake() {
    if (tempStageCell)
        container.emplace(*tempStageCell);
    else
        engine::Log::Error("StageView: \"{}\" has no tempStageCell; its list stays empty", GetNode().Name());
    if (btn_back)
        btn_back->onClick.Add([this] { OnBack(); });
    else
        engine::Log::Error("StageView: \"{}\" has no btn_back; the player cannot go back", GetNode().Name());
}

void StageView::Refresh() {
    if (!container || !scrollview || !grag_view) {
        engine::Log::Error("StageView: \"{}\" has no list to fill", GetNode().Name());
        return;
    }
    GameData& catalogue = GameData::Instance();
    const PlayerData& player = PlayerData::Instance();

    container->Reset();
    int sum = 0;
    StageCell* target = nullptr;
    for (int id = 1; id <= catalogue.stageNum(); ++id) {
        const Data::Stage* stage = catalogue.GetStage(id);
        if (!stage) continue;
        StageCell* cell = container->GetObject();
        if (!cell) break;  // logged by the container
        container->MoveNext();
        cell->GetNode().SetActive(true);
        int height = 0;
        const bool open = cell->Initial(*stage, height);
        cell->GetNode().SetLocalPosition({0, static_cast<float>(-sum), 0});
        sum += height;
        // Stage 2 opens with the first star, long before stage 1 is done: the list stays on stage 1 until
        // then.
        if (open && (id != 2 || player.IsStageFinish(1))) target = cell;
    }
    SetContentHeight(static_cast<float>(sum));
    // Parked cells are hidden rather than moved away: the scroll view measures every live widget.
    container->UnifyRest([](StageCell& rest) { rest.GetNode().SetActive(false); });
    // The reset also leaves the drag amount at 0 (the content's top at the top of the view), which is
    // where the move to the target starts from.
    scrollview->ResetPosition();
    if (target) scrollview->MoveRelative({0, std::abs(target->GetNode().LocalPosition().y), 0});
}

void StageView::SetContentHeight(float height) {
    grag_view->height = height;
    if (auto* area = grag_view->GetComponent<engine::BoxCollider2D>()) {
        area->size.y = height;
        area->center.y = -height / 2;
    }
}

void StageView::OnBack() {
    MyPage::RootCmd(CmdType::SwitchBackAnimate, "",
                    [] { NotificationCenter::Instance().Notify(NotificationID::FRAME_HOME); });
}
