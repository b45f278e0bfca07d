/*
 * Lists the sizes of the chosen category on its page, reusing rows from a container. Awake builds
 * the container from the cell template and connects the back button. Refresh, reached by message
 * name, then fills rows from ChallengeData, hides the unused ones and resets the scroll position.
 */
#include "screens/challenge/ChallengeLevelView.h"

#include "content/ChallengeData.h"
#include "engine/io/Log.h"
#include "ui/MyPage.h"

ChallengeLevelView::ChallengeLevelView() {
    HandleMessage<&ChallengeLevelView::Refresh>("Refresh");
}

void ChallengeLevelView::Awake() {
    // Until this has run the container is empty, and Refresh logs an error and returns.
    if (cell)
        container.emplace(*cell);
    else
        engine::Log::Error("ChallengeLevelView: page \"{}\" has no cell template; no size can be listed",
                           GetNode().Name());
    if (btn_back)
        btn_back->onClick.Add([this] { OnBack(); });
    else
        engine::Log::Error("ChallengeLevelView: page \"{}\" has no back button", GetNode().Name());
}

void ChallengeLevelView::Refresh() {
    if (!container || !scrollView) {
        engine::Log::Error(
            "ChallengeLevelView: page \"{}\" is not shown or lacks its scroll view or cell template; "
            "the sizes are not listed",
            GetNode().Name());
        return;
    }
    const ChallengeData& challenge = Singleton<ChallengeData>::Instance();
    if (lbl_title) lbl_title->SetText(challenge.game_category());
    container->Reset();
    float position = 0;
    // game_data is keyed by size, so it reads smallest first.
    for (const auto& sizeBoards : challenge.game_data()) {
        ChallengeLevelCell* item = container->GetObject();
        if (!item) break;
        container->MoveNext();
        // A reused row may have been hidden by an earlier, shorter listing.
        item->GetNode().SetActive(true);
        item->Init(sizeBoards.first);
        // The first row sits at y 0, the next at -120, then -240; `position` advances after use.
        item->GetNode().SetLocalPosition({0, -ChallengeLevelCell::CELL_HEIGHT * position++, 0});
    }
    // Rows left over from a longer listing would otherwise stay visible below the new ones.
    container->UnifyRest([](ChallengeLevelCell& rest) { rest.GetNode().SetActive(false); });
    if (lbl_empty) lbl_empty->GetNode().SetActive(container->UsingCount() == 0);
    scrollView->ResetPosition();
}

// Without a completion the page system re-runs the category list's own "ChallengeView/Refresh".
void ChallengeLevelView::OnBack() {
    MyPage::RootSwitchBackAnimate("");
}
