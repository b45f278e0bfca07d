#include "screens/challenge/ChallengeView.h"

#include <string>
#include <utility>

#include "base/NotificationCenter.h"
#include "content/ChallengeData.h"
#include "engine/io/Log.h"
#include "engine/ui/Widget.h"
#include "ui/MyPage.h"
#include "ui/ScrollViewExtension.h"

ChallengeView::ChallengeView() {
    HandleMessage<&ChallengeView::Refresh>("Refresh");
}

void ChallengeView::Awake() {
    if (scrollView) {
        init_y = ScrollY();
        scrollView->onDragFinished.Add([this] { OnDragFinished(); });
    } else {
        engine::Log::Error("ChallengeView: page \"{}\" has no scroll view; no category can be listed",
                           GetNode().Name());
    }
    if (cell)
        container.emplace(*cell);
    else
        engine::Log::Error("ChallengeView: page \"{}\" has no cell template; no category can be listed",
                           GetNode().Name());
    if (btn_back)
        btn_back->onClick.Add([this] { OnBack(); });
    else
        engine::Log::Error("ChallengeView: page \"{}\" has no back button", GetNode().Name());
}

void ChallengeView::Refresh() {
    if (!container || !scrollView) {
        engine::Log::Error(
            "ChallengeView: page \"{}\" is not shown or lacks its scroll view or cell template; "
            "the categories are not listed",
            GetNode().Name());
        return;
    }
    cells.clear();
    pulled_up_ = pulled_down_ = false;
    show_refresh_up = show_refresh_down = false;
    container->Reset();
    // A copy: drawing again (a pull) replaces the list the reference points at.
    const std::vector<std::string> categories = Singleton<ChallengeData>::Instance().PlayCateGorys();
    for (std::size_t index = 0; index < categories.size(); ++index) {
        ChallengeCategoryCell* item = container->GetObject();
        if (!item) break;
        container->MoveNext();
        item->GetNode().SetActive(true);
        item->Init(categories[index]);
        item->GetNode().SetLocalPosition(
            {0, -ChallengeCategoryCell::CELL_HEIGHT * static_cast<float>(index), 0});
        cells.emplace_back(item);
    }
    container->UnifyRest([](ChallengeCategoryCell& rest) { rest.GetNode().SetActive(false); });
    scrollView->ResetPosition();
}

float ChallengeView::BottomBound() const {
    return CellHeight() * (static_cast<float>(cells.size()) - kRowsInWindow) + kBottomBoundBase;
}

void ChallengeView::Update() {
    if (!scrollView || cells.empty()) return;
    const float y = ScrollY();
    const bool pastTop = y < kTopBound;
    const bool pastBottom = y >= BottomBound();
    if (pastTop && !show_refresh_up) ShowMarker(PullEnd::Top);
    if (pastBottom && !show_refresh_down) ShowMarker(PullEnd::Bottom);
    if (scrollView->IsDragging()) return;
    // Let go, or carried past a bound by momentum: a marker goes once the list is back within that bound.
    if (show_refresh_up && !pastTop) HideMarker(PullEnd::Top);
    if (show_refresh_down && !pastBottom) HideMarker(PullEnd::Bottom);
    // The redraw's smooth scroll waits for the view's own spring, so the two never move it at once.
    if ((pulled_up_ || pulled_down_) && !scrollView->IsMoving()) StartPulledRefreshes();
}

void ChallengeView::OnDisable() {
    pulled_up_ = pulled_down_ = false;
}

float ChallengeView::ScrollY() const {
    return scrollView->GetNode().LocalPosition().y;
}

float ChallengeView::CellHeight() const {
    const engine::Widget* widget = cell ? cell->GetComponent<engine::Widget>() : nullptr;
    return widget ? widget->height : ChallengeCategoryCell::CELL_HEIGHT;
}

void ChallengeView::OnBack() {
    MyPage::RootSwitchBackAnimate(
        "", [] { Singleton<NotificationCenter>::Instance().Notify(NotificationID::FRAME_HOME); });
}

// Where the list was let go decides; the view then springs back within its bounds by itself.
void ChallengeView::OnDragFinished() {
    if (cells.empty()) return;
    const float y = ScrollY();
    pulled_up_ = y < kTopBound;
    pulled_down_ = y >= BottomBound();
}

void ChallengeView::StartPulledRefreshes() {
    const bool up = std::exchange(pulled_up_, false);
    const bool down = std::exchange(pulled_down_, false);
    if (up)
        ScrollViewExtension::SmoothMoveTo(*scrollView, init_y, [this] { RefreshAfterPull(PullEnd::Top); });
    if (down) {
        const float bottom = init_y + CellHeight() * (static_cast<float>(cells.size()) - kRowsInWindow);
        ScrollViewExtension::SmoothMoveTo(*scrollView, bottom, [this] { RefreshAfterPull(PullEnd::Bottom); });
    }
}

engine::Label* ChallengeView::Marker(PullEnd end) const {
    if (cells.empty()) return nullptr;
    const ChallengeCategoryCell* row = end == PullEnd::Top ? cells.front().Get() : cells.back().Get();
    if (!row) return nullptr;
    return end == PullEnd::Top ? row->refresh_up.Get() : row->refresh_down.Get();
}

bool& ChallengeView::MarkerShown(PullEnd end) {
    return end == PullEnd::Top ? show_refresh_up : show_refresh_down;
}

void ChallengeView::ShowMarker(PullEnd end) {
    if (engine::Label* marker = Marker(end)) marker->GetNode().SetActive(true);
    MarkerShown(end) = true;
}

void ChallengeView::HideMarker(PullEnd end) {
    if (engine::Label* marker = Marker(end)) marker->GetNode().SetActive(false);
    MarkerShown(end) = false;
    // The view measures a shown marker as part of the list (when a press begins); measuring again keeps
    // the list's ends at its rows.
    scrollView->UpdatePosition();
}

void ChallengeView::RefreshAfterPull(PullEnd end) {
    HideMarker(end);
    ChallengeData& challenge = Singleton<ChallengeData>::Instance();
    challenge.AllNotFavorite();
    const std::vector<std::string> categories = challenge.PlayCateGorys();
    for (std::size_t index = 0; index < cells.size(); ++index) {
        ChallengeCategoryCell* row = cells[index].Get();
        if (!row) continue;
        if (index < categories.size())
            row->Change(categories[index]);
        else
            row->GetNode().SetActive(false);
    }
    // Fewer favourites forced than before make a shorter list: the rows left over are hidden and leave
    // `cells`, so the bottom bound and the last row's marker follow the rows shown.
    if (categories.size() < cells.size()) {
        cells.resize(categories.size());
        scrollView->UpdatePosition();
    }
}
