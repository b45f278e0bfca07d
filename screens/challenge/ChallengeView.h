#pragma once
// ChallengeView: the page "ChallengeView": the offered categories, redrawn by pulling the list past an end.

#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "screens/challenge/ChallengeCategoryCell.h"
#include "ui/ListContainer.h"

// Page message "Refresh" rebuilds the list. Pull bounds, in the scroll view's local y (at rest at the
// top it is init_y; six rows fill the window): below 330 the list is pulled past its top; at
// h × (n − 6) + 390 or above, past its bottom (h the cell template's height, n the rows shown). An end's
// marker shows while the list is past that bound and goes once the list, no longer held, is back within.
// Where a drag is let go decides: past a bound, the categories are redrawn once the view has come to
// rest (the favourites shown lose one count, every row fades to its new category, rows left over by a
// shorter list are hidden); between the bounds nothing changes.
class ChallengeView : public engine::Component {
public:
    static constexpr float kTopBound = 330;
    static constexpr float kBottomBoundBase = 390;
    static constexpr int kRowsInWindow = 6;

    engine::Ref<ChallengeCategoryCell> cell;
    engine::Ref<engine::ScrollView> scrollView;
    engine::Ref<engine::Button> btn_back;
    std::optional<ListContainer<ChallengeCategoryCell>> container;  // made from `cell` on first wake
    std::vector<engine::Ref<ChallengeCategoryCell>> cells;
    float init_y = 0;
    bool show_refresh_up = false;
    bool show_refresh_down = false;

    ChallengeView();

    void Refresh();
    // The bottom pull bound for the rows shown now.
    float BottomBound() const;

protected:
    // Takes init_y, makes the container and hears the back button and the end of drags.
    void Awake() override;
    // Shows the pull markers, and starts a pull's redraw once the view is at rest.
    void Update() override;
    void OnDisable() override;

private:
    enum class PullEnd { Top, Bottom };

    float ScrollY() const;
    float CellHeight() const;
    void OnBack();
    void OnDragFinished();
    void StartPulledRefreshes();
    // The marker of an end: the first row's refresh_up or the last row's refresh_down.
    engine::Label* Marker(PullEnd end) const;
    bool& MarkerShown(PullEnd end);
    void ShowMarker(PullEnd end);
    void HideMarker(PullEnd end);
    void RefreshAfterPull(PullEnd end);

    // Released past that end, and waiting for the view to come to rest.
    bool pulled_up_ = false;
    bool pulled_down_ = false;
};
