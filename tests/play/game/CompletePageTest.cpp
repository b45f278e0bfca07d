// The completion page with the shipped tables: the choice of the next level, where the player goes at full
// cover or on a button, the challenge mode, the timing of the star announcement, bad input, and the cover
// transition's phases. Every category of the shipped stages has 10 levels (checked in the fixture).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/NotificationCenter.h"
#include "content/ChallengeData.h"
#include "content/DataCenter.h"
#include "content/GameData.h"
#include "content/PlayerData.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIDrawer.h"
#include "play/game/Award.h"
#include "play/game/CompletePage.h"
#include "play/game/CompletePageTemplate.h"
#include "play/game/LevelListView.h"
#include "play/game/TransitionEffect.h"
#include "play/round/OrderWords.h"
#include "play/round/TileTemplate.h"
#include "tests/support/GameTest.h"
#include "ui/PageAnimations.h"
#include "ui/PageBuilder.h"

namespace {

using engine::LogLevel;
using engine::Node;

constexpr double kFrame = 1.0 / 60;

// A delay measured in frames: never early, and late by at most `lateFrames` frames, since every timed
// wait ends on the first frame at or after its deadline.
void ExpectDelay(double measured, double nominal, int lateFrames) {
    // The small margin absorbs the rounding of added-up frame times. A nominal 0.35 with one late
    // frame accepts 0.35 to about 0.367 seconds.
    EXPECT_GE(measured, nominal - 1e-6);
    EXPECT_LE(measured, nominal + lateFrames * kFrame + 1e-6);
}

// The notifications of a run, with the game time of each posting.
class NotificationLog {
public:
    struct Posted {
        NotificationID id;
        double time;
        std::vector<NotificationInfo> infos;
    };

    // Only the ids given here are heard. A count of 0 for any other id proves nothing, so an id
    // has to be listed before a test may assert on its absence.
    NotificationLog(const engine::Scene& scene, std::initializer_list<NotificationID> ids) : scene_(scene) {
        for (NotificationID id : ids)
            NotificationCenter::Instance().AddListener(id, this, &NotificationLog::Record);
    }

    // Returns copies in order of posting. The vector is a temporary for the caller, so an element
    // needed after the statement must be copied out.
    std::vector<Posted> Of(NotificationID id) const {
        std::vector<Posted> found;
        std::copy_if(posted_.begin(), posted_.end(), std::back_inserter(found),
                     [id](const Posted& p) { return p.id == id; });
        return found;
    }
    std::size_t Count(NotificationID id) const { return Of(id).size(); }
    // The time of the n-th posting of id (from 0); -1 when there is none.
    double TimeOf(NotificationID id, std::size_t n = 0) const {
        // The -1 lies before any game time, so a posting that never came fails the delay checks
        // instead of passing unnoticed.
        const auto found = Of(id);
        return n < found.size() ? found[n].time : -1;
    }

private:
    void Record(Notification& note) {
        posted_.push_back({note.id(), scene_.GetClock().UnscaledTime(), note.InfoData()});
    }

    const engine::Scene& scene_;
    std::vector<Posted> posted_;
};

// Stand-ins for the screens the completion page leaves to.
struct StageListStub : engine::Component {
    // The handler is registered by name, so the stub needs no relation to the real list's type:
    // whoever sends "Refresh" reaches it.
    StageListStub() { HandleMessage<&StageListStub::Refresh>("Refresh"); }
    void Refresh() { ++refreshes; }
    int refreshes = 0;
};

// Stands in by inheritance instead: a caller that looks for the base class finds this component,
// and the override records the stage and category it was asked to show.
struct LevelListStub : LevelListView {
    void Refresh(int stageID, int subID) override { refreshed.emplace_back(stageID, subID); }
    std::vector<std::pair<int, int>> refreshed;
};

// Stages count from 1, categories and levels from 0, so {1, 0, 9} is the tenth level of the first
// stage's first category.
struct Level {
    int stage, category, index;
};

// Levels from..to-1 of a category, finished before the round is won.
struct Finished {
    int stage, category, from, to;
};

// NextRound means that the player stays on the game page with a new round; the other two mean a
// switch to a list page.
enum class Outcome { NextRound, LevelList, StageList };

class CompletePageTest : public gametest::GameTest {
protected:
    CompletePageTest() {
        // The templates are registered first because pages are made from them by name, when they
        // are first asked for. Only the game page is put together by hand here.
        CompletePageTemplate::Register();
        TileTemplate::Register();
        engine::TemplateLibrary::Register("StageView", [](Node& page) {
            page.AddComponent<MyPage>();
            page.AddComponent<StageListStub>();
        });
        engine::TemplateLibrary::Register("LevelView", [](Node& page) {
            page.AddComponent<MyPage>();
            page.AddComponent<LevelListStub>();
        });

        Node& game = *rootPage->GetNode().CreateChild("GamePage");
        game.AddComponent<MyPage>();
        round = &game.AddComponent<OrderWords>();
        round->wordSpace = &PageBuilder::SpriteNode(game, "wordSpace", "white", 0, 0, 600, 600);
        // As on the real game page, its elements play out when the page is left.
        round->wordSpace->GetNode().AddComponent<ScaleAnimation>();
        // Possible only now that the page exists as a child of the root page with its MyPage
        // component.
        rootPage->SwitchTo("GamePage");

        // The cover and the toast sit under the UI root, outside the pages, so they live on when
        // the completion page closes. The notification log is a member and is already listening at
        // this point.
        CompletePageTemplate::BuildTransition(*uiRoot);
        CompletePageTemplate::BuildAward(*uiRoot);
    }

    // The case tables write level 9 as the last of a category. Should the tables change, a failed
    // ASSERT here stops the test body from running on false premises.
    void SetUp() override {
        for (int stage = 1; stage <= GameData::Instance().stageNum(); ++stage)
            for (std::size_t category = 0; category < GameData::Instance().GetStage(stage)->category.size();
                 ++category)
                ASSERT_EQ(GameData::Instance().GetCatagoryLevelCount(stage, static_cast<int>(category)), 10);
    }

    // Several ranges can leave a gap: {1, 0, 0, 2} and {1, 0, 3, 9} finish levels 0, 1 and 3 to 8,
    // leaving 2 and 9 open.
    static void Finish(const std::vector<Finished>& ranges) {
        for (const Finished& range : ranges)
            for (int level = range.from; level < range.to; ++level)
                PlayerData::Instance().SetFinish(range.stage, range.category, level);
    }
    static std::string CategoryName(int stage, int category) {
        return GameData::Instance().GetStage(stage)->category.at(static_cast<std::size_t>(category));
    }
    static void Choose(Level level) {
        // The game type is static and shared with the challenge tests, so it is set each time.
        // Choose has to come before WinRound, which works on the level held here.
        DataCenter::current_game_type = GAME_TYPE::MAIN;
        DataCenter::gameInfo.SetInfo(level.stage, level.category, level.index,
                                     CategoryName(level.stage, level.category));
    }
    static const std::string& AnswerOf(Level level) {
        return GameData::Instance()
            .GetStageLevel(level.stage)
            ->GetLevelData(level.category, level.index)
            ->answer;
    }

    // The round controller's end of a won round: it marks the level finished and opens the completion page.
    void WinRound() { round->NextGame(); }

    // Dereferences without a check, so the page must have been made, by a won round or by
    // RootPrepare. It stays in the tree after closing, so Page remains usable then.
    CompletePage& Page() const {
        return *rootPage->GetNode().FindChild("CompletePage")->GetComponent<CompletePage>();
    }
    bool PageShown() const {
        // Unlike Page, this copes with a page that was never made and reports it as not shown.
        const Node* node = rootPage->GetNode().FindChild("CompletePage");
        return node && node->ActiveInHierarchy();
    }
    std::string CurrentPage() const {
        return rootPage->currentPage ? rootPage->currentPage->GetNode().Name() : "";
    }
    // Fails hard when the page has not been made, so ExpectOutcome asserts the current page's name
    // before calling it.
    template <class T>
    T& PageComponent(std::string_view page) const {
        return *rootPage->GetNode().FindChild(page)->GetComponent<T>();
    }
    engine::Sprite& Banner() const { return *uiRoot->FindChild("Award")->GetComponent<Award>()->got; }

    // Frames until `done` holds, for at most `limit` seconds; whether it holds.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& done, double limit = 5) {
        // The condition is tested before the first frame, so one that already holds costs no time
        // and leaves the clock alone. The limit is in game time, not real time.
        const double end = scene.GetClock().UnscaledTime() + limit;
        while (!done() && scene.GetClock().UnscaledTime() < end) Frame();
        // Asked once more, so that a condition met by the very last frame still counts. The result
        // must be used, because running out of time reports nothing by itself.
        return done();
    }
    // The count runs from the start of the test, not from this call: waiting for a second posting
    // takes a count of 2, and an id already posted returns at once.
    [[nodiscard]] bool RunUntilPosted(NotificationID id, std::size_t count = 1) {
        return RunUntil([&] { return posted.Count(id) >= count; });
    }

    void Tap(const engine::Button& button) {
        // The position is read once, so the release lands where the press did even if the button
        // moves or scales in between.
        const engine::Vec3 at = button.GetNode().WorldPosition();
        Frame({Mouse(engine::PointerEvent::Kind::Down, at)});
        Frame({Mouse(engine::PointerEvent::Kind::Up, at)});
    }

    // Where the page left the player: the round of the game information's level behind the closed page,
    // or the level or stage list, refreshed once the switch there has played.
    void ExpectOutcome(Outcome outcome) {
        EXPECT_FALSE(PageShown());
        // The lists are reached by a page switch that takes time. The next round starts in place,
        // so it is judged in the very frame the caller stopped at.
        if (outcome != Outcome::NextRound) Run(0.5);
        switch (outcome) {
            case Outcome::NextRound: {
                // The page has already moved the game information on to the next level, so this
                // checks that the round plays what the information names. Whether that is the
                // right level is for the caller to check.
                const GameInfo& info = DataCenter::gameInfo;
                EXPECT_EQ(CurrentPage(), "GamePage");
                // Guards the dereference below. A failed ASSERT leaves only this helper; the
                // calling test goes on.
                ASSERT_TRUE(round->answer().has_value());
                EXPECT_EQ(*round->answer(), AnswerOf({info.stageID, info.subID, info.index}));
                EXPECT_TRUE(round->question().has_value());
                break;
            }
            case Outcome::LevelList: {
                ASSERT_EQ(CurrentPage(), "LevelView");
                // A list of exactly one pair, so a second refresh would fail the comparison as
                // well as a wrong one.
                const std::vector<std::pair<int, int>> expected = {
                    {DataCenter::gameInfo.stageID, DataCenter::gameInfo.subID}};
                EXPECT_EQ(PageComponent<LevelListStub>("LevelView").refreshed, expected);
                break;
            }
            case Outcome::StageList:
                ASSERT_EQ(CurrentPage(), "StageView");
                EXPECT_EQ(PageComponent<StageListStub>("StageView").refreshes, 1);
                break;
        }
    }

    // Not owned: the component belongs to the game page's node. Tests read the round through this
    // pointer even when OrderWords::instance has been cleared.
    OrderWords* round = nullptr;
    NotificationLog posted{
        scene,
        {NotificationID::TRANSITION_START, NotificationID::TRANSITION_COVER, NotificationID::TRANSITION_END,
         NotificationID::STAR_CHANGE, NotificationID::BAR_STAR_CHANGE}};
};

// --- The next level, and where the automatic sequence takes the player ------------------------------------

struct NextLevelCase {
    const char* id;
    Level played;
    std::vector<Finished> finishedBefore;
    // Written when the page is shown, well before the cover, so the page's later steps and the
    // buttons work on the next level, not on the one played.
    Level next;              // the game information after the showing
    bool namesNextCategory;  // next_catagory shows "下个主题：" and the next level's category
    Outcome atCover;
};
void PrintTo(const NextLevelCase& c, std::ostream* out) {
    *out << c.id;
}

class NextLevelTest : public CompletePageTest, public testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevelTest, ChoosesTheNextLevelAndActsOnItAtFullCover) {
    const NextLevelCase& c = GetParam();
    // Levels finished earlier are marked first and the played one is left to WinRound, so that its
    // win can be the one that completes the category.
    Finish(c.finishedBefore);
    Choose(c.played);
    WinRound();

    ASSERT_TRUE(PageShown());
    const GameInfo& info = DataCenter::gameInfo;
    EXPECT_EQ(info.stageID, c.next.stage);
    EXPECT_EQ(info.subID, c.next.category);
    EXPECT_EQ(info.index, c.next.index);
    EXPECT_EQ(info.category, CategoryName(c.next.stage, c.next.category));
    // The text is compared even where no category is named, so a leftover or needless announcement
    // fails too.
    EXPECT_EQ(Page().next_catagory->text(),
              c.namesNextCategory ? "下个主题：" + CategoryName(c.next.stage, c.next.category) : "");

    ASSERT_TRUE(RunUntilPosted(NotificationID::TRANSITION_COVER));
    // At the moment of full cover the page is still up but its texts are already off. It acts 0.1
    // seconds later, hence the short run before the outcome is judged.
    EXPECT_TRUE(PageShown());
    EXPECT_FALSE(Page().msg_txt->GetNode().ActiveSelf());
    EXPECT_FALSE(Page().next_catagory->GetNode().ActiveSelf());
    Run(0.1 + kFrame);
    ExpectOutcome(c.atCover);
}

// The level after the played one comes next, even in a finished category: 4 leads to 5. From level
// 9 the choice goes back to an unfinished one, here 2. When winning 9 completes the category, the
// next category's level 0 is chosen, or the next stage's if the stars suffice: {1, 3, 9} leads to
// {2, 0, 0}. With too few stars, or at the end of the game, the information stays on the level
// played. Completing a category sends the player to the stage list in every case.
INSTANTIATE_TEST_SUITE_P(
    Levels, NextLevelTest,
    testing::Values(
        NextLevelCase{
            "LaterLevelsUnfinished", {1, 0, 3}, {{1, 0, 0, 3}}, {1, 0, 4}, false, Outcome::NextRound},
        NextLevelCase{"LastLevelWithAnEarlierOneUnfinished",
                      {1, 0, 9},
                      {{1, 0, 0, 2}, {1, 0, 3, 9}},
                      {1, 0, 2},
                      false,
                      Outcome::NextRound},
        NextLevelCase{
            "ReplayInAFinishedCategory", {1, 0, 4}, {{1, 0, 0, 10}}, {1, 0, 5}, false, Outcome::NextRound},
        NextLevelCase{"LastLevelCompletesANonLastCategory",
                      {1, 0, 9},
                      {{1, 0, 0, 9}},
                      {1, 1, 0},
                      true,
                      Outcome::StageList},
        NextLevelCase{"StagesLastCategoryWithStarsForTheNextStage",
                      {1, 3, 9},
                      {{1, 3, 0, 9}},
                      {2, 0, 0},
                      true,
                      Outcome::StageList},
        NextLevelCase{"StagesLastCategoryWithTooFewStarsForTheNextStage",
                      {2, 3, 9},
                      {{2, 3, 0, 9}},
                      {2, 3, 9},
                      false,
                      Outcome::StageList},
        NextLevelCase{
            "LastLevelOfTheGame", {22, 1, 9}, {{22, 1, 0, 9}}, {22, 1, 9}, false, Outcome::StageList}),
    [](const testing::TestParamInfo<NextLevelCase>& info) { return std::string(info.param.id); });

// --- The buttons ------------------------------------------------------------------------------------------

struct ButtonCase {
    const char* id;
    Level played;
    std::vector<Finished> finishedBefore;
    bool next;  // the next button, else the back button
    // For the back button this depends on the category after the win, with the level just played
    // counted in.
    Outcome outcome;
};
void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.id;
}

class ButtonTest : public CompletePageTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTest, LeavesAtOnceAndNoCoverFollows) {
    const ButtonCase& c = GetParam();
    Finish(c.finishedBefore);
    Choose(c.played);
    WinRound();
    Frame();
    // Tapped a few frames after the showing, long before the automatic sequence would begin at 1
    // second, so leaving has to call that sequence off.
    Tap(c.next ? *Page().next_btn : *Page().back_btn);
    ExpectOutcome(c.outcome);
    // Left alone, the cover would start after 1 second and the stars would be announced after
    // about 1 + 0.35 + 0.6 = 1.95. Two more seconds are enough to catch either.
    Run(2);
    EXPECT_EQ(posted.Count(NotificationID::TRANSITION_START), 0u);
    // Holds for the third case too, where the win completes a category: leaving by a button
    // announces nothing.
    EXPECT_EQ(posted.Count(NotificationID::STAR_CHANGE), 0u);
}

// Going back after level 3 finds levels 4 to 9 open and leads to the level list. Going back after
// level 9, with 0 to 8 done before, finds the category complete and leads to the stages.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonTest,
    testing::Values(ButtonCase{"NextStartsTheNextLevel", {1, 0, 3}, {{1, 0, 0, 3}}, true, Outcome::NextRound},
                    ButtonCase{"BackInAnUnfinishedCategoryGoesToItsLevels",
                               {1, 0, 3},
                               {{1, 0, 0, 3}},
                               false,
                               Outcome::LevelList},
                    ButtonCase{"BackFromACompletedCategoryGoesToTheStages",
                               {1, 0, 9},
                               {{1, 0, 0, 9}},
                               false,
                               Outcome::StageList}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.id); });

// --- The timeline of a first finish, and a replay -------------------------------------------------------

TEST_F(CompletePageTest, AFirstFinishAnnouncesItsStarsAfterThePageHasClosed) {
    // Nine of the ten levels are done, so the win below takes the star count from 0 to 1.
    Finish({{1, 0, 0, 9}});
    Choose({1, 0, 9});
    // Read before the win, but in the same frame: the clock moves only with Frame, so this is also
    // the time of the showing.
    const double shown = scene.GetClock().UnscaledTime();
    WinRound();  // completes the category: the first star
    EXPECT_TRUE(Page().change_star);
    EXPECT_EQ(Page().old_star, "0");

    ASSERT_TRUE(RunUntilPosted(NotificationID::STAR_CHANGE));
    EXPECT_FALSE(PageShown());
    // Copied on purpose: Of returns a temporary vector, and a reference into it would dangle after
    // this line.
    const auto star = posted.Of(NotificationID::STAR_CHANGE).front();
    // The count before and the count after, in the order in which the toast takes them.
    EXPECT_EQ(star.infos, (std::vector<NotificationInfo>{0, 1}));

    const double start = posted.TimeOf(NotificationID::TRANSITION_START);
    const double cover = posted.TimeOf(NotificationID::TRANSITION_COVER);
    ExpectDelay(start - shown, 1.0, 1);
    ExpectDelay(cover - start, 0.35, 1);
    // At 0.6 seconds after full cover the wipe has held for 0.5 and is shrinking, so the toast
    // begins while the screen is being uncovered. More waits are chained here, hence the two
    // frames of lateness.
    ExpectDelay(star.time - cover, 0.6, 2);

    // The toast tells the bar the new total once it has faded out, 2 s after it began.
    ASSERT_TRUE(RunUntilPosted(NotificationID::BAR_STAR_CHANGE));
    ExpectDelay(posted.TimeOf(NotificationID::BAR_STAR_CHANGE) - star.time, 2.0, 2);
    EXPECT_EQ(posted.Of(NotificationID::BAR_STAR_CHANGE).front().infos, (std::vector<NotificationInfo>{1}));
    // Already posted by now, as the wipe ends 0.85 seconds after full cover and the bar hears its
    // total only after about 2.6. The call returns at once and only makes sure that the time read
    // next exists.
    ASSERT_TRUE(RunUntilPosted(NotificationID::TRANSITION_END));
    ExpectDelay(posted.TimeOf(NotificationID::TRANSITION_END) - cover, 0.5 + 0.35, 2);
}

TEST_F(CompletePageTest, AReplayedLevelAnnouncesNoStarsAndTheSecondShowingStartsAfresh) {
    Choose({1, 0, 3});
    // The stars are still announced once, with equal counts before and after; the toast ignores
    // such a pair.
    WinRound();  // a first finish, without a star gain
    ASSERT_TRUE(RunUntilPosted(NotificationID::TRANSITION_END));
    ASSERT_EQ(posted.Count(NotificationID::STAR_CHANGE), 1u);

    // Chosen again because the first showing moved the game information on to level 4.
    Choose({1, 0, 3});
    WinRound();
    ASSERT_TRUE(PageShown());
    // What the first showing remembered has to be gone, or the replay would announce stars again.
    EXPECT_FALSE(Page().change_star);
    EXPECT_EQ(Page().old_star, "");
    // Both texts were switched off at the first cover and have to be back for this showing.
    EXPECT_TRUE(Page().msg_txt->GetNode().ActiveInHierarchy());
    EXPECT_TRUE(Page().next_catagory->GetNode().ActiveInHierarchy());

    // The first showing's end is counted too, so this waits for the second one.
    ASSERT_TRUE(RunUntilPosted(NotificationID::TRANSITION_END, 2));
    Run(3);
    EXPECT_EQ(posted.Count(NotificationID::STAR_CHANGE), 1u);
    // None even from the first finish: without a gain the toast did not run, so it had no total to
    // pass on.
    EXPECT_EQ(posted.Count(NotificationID::BAR_STAR_CHANGE), 0u);
    EXPECT_FALSE(Banner().GetNode().ActiveSelf());
    ExpectOutcome(Outcome::NextRound);
}

// --- The challenge mode -----------------------------------------------------------------------------------

class ChallengeCompleteTest : public CompletePageTest {
protected:
    // Replaces the fixture's check of the stage tables, which a challenge does not use. The
    // category and level are chosen after the data is loaded, and the game type is set to
    // CHALLENGE so that the page takes that path.
    void SetUp() override {
        ChallengeData& challenge = ChallengeData::Instance();
        challenge.LoadData();
        challenge.SetGameCategory("动物");
        challenge.SetGameLevel(CHALLENGE_LEVEL::THREE_THREE);
        // The tests play on to the board at index 1, so one board would not do.
        ASSERT_GE(challenge.game_words().size(), 2u);
        DataCenter::current_game_type = GAME_TYPE::CHALLENGE;
    }

    // Splits at white space and ignores the order but not repeats: "a b a" equals "b a a" and
    // differs from "a b". The round may hold a board's words in another order than the table.
    static std::multiset<std::string> Words(const std::string& joined) {
        std::istringstream in(joined);
        return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
    }
};

TEST_F(ChallengeCompleteTest, PlaysTheNextBoardBehindTheCover) {
    WinRound();
    const ChallengeData& challenge = ChallengeData::Instance();
    // The index moves from 0 to 1 with the showing, before the cover, just as the main game's
    // level does.
    EXPECT_EQ(challenge.game_words_index(), 1);
    EXPECT_EQ(Page().next_catagory->text(), "");

    ASSERT_TRUE(RunUntil([&] { return !PageShown(); }));
    ASSERT_TRUE(round->answer().has_value());
    EXPECT_EQ(Words(*round->answer()), Words(challenge.game_words()[1]));
    EXPECT_EQ(CurrentPage(), "GamePage");
    EXPECT_EQ(posted.Count(NotificationID::STAR_CHANGE), 0u);
}

// Pop-ups scale out as in the game; behind the full cover the page goes at once, on the next button it
// still scales out where it is seen.
TEST_F(ChallengeCompleteTest, GoesAtOnceBehindTheCoverAndScalesOutFromTheNextButton) {
    rootPage->PopupTransitionOut = PopupTransitionType::ScaleOut;
    WinRound();
    ASSERT_TRUE(RunUntilPosted(NotificationID::TRANSITION_COVER));
    const std::multiset<std::string> next = Words(ChallengeData::Instance().game_words()[1]);
    // Stops in the very frame the new board is set, so the next check can tell an immediate hiding
    // from a scaling out that would still be visible. The first operand keeps an empty answer from
    // being dereferenced.
    ASSERT_TRUE(RunUntil([&] { return round->answer() && Words(*round->answer()) == next; }));
    EXPECT_FALSE(PageShown()) << "hidden in the frame the next round starts";
    EXPECT_EQ(CurrentPage(), "GamePage");

    // Lets the first cover finish, so that the second showing begins with an idle transition.
    ASSERT_TRUE(RunUntilPosted(NotificationID::TRANSITION_END));
    WinRound();
    Frame();
    Tap(*Page().next_btn);
    // Directly after the tap both must hold: still visible, and already smaller than full size.
    // This is what sets the button's way out apart from the one behind the cover.
    EXPECT_TRUE(PageShown()) << "scaling out";
    EXPECT_LT(Page().GetNode().LocalScale().x, 1.f);
    Run(0.3);
    EXPECT_FALSE(PageShown());
}

// Asked for while the round's last word waits, the page is made unseen; shown then, neither it nor its
// pop-ins make a picture.
TEST_F(ChallengeCompleteTest, APreparedPageShowsAndPopsInWithoutMakingAPicture) {
    const auto device = engine::RenderDevice::Create({.headless = true, .width = 720, .height = 1280});
    ASSERT_TRUE(device);
    // Unlike Run, this also draws each frame, because the pictures are made in the course of
    // drawing and would otherwise not be counted.
    const auto drawn = [&](double seconds) {
        const double end = scene.GetClock().UnscaledTime() + seconds;
        while (scene.GetClock().UnscaledTime() < end) {
            Frame();
            engine::UIDrawer::Draw(scene, *device);
        }
    };
    // Makes the page without showing it. The board index below shows that the work of a showing is
    // left to WinRound.
    MyPage::RootPrepare("CompletePage");
    EXPECT_FALSE(PageShown());
    EXPECT_EQ(ChallengeData::Instance().game_words_index(), 0) << "made, it acts on nothing yet";
    drawn(1);
    const engine::SpriteAtlas& atlas = engine::SpriteAtlas::Shared();
    const std::size_t made = atlas.RasteriseCount();
    // Without this the final comparison would also hold for a counter that never moved.
    ASSERT_GT(made, 0u);
    WinRound();
    // Kept below 1 second so that the transition cannot add pictures of its own to the count.
    drawn(0.7);  // shown and popped in; the cover comes after a second
    EXPECT_TRUE(PageShown());
    EXPECT_EQ(atlas.RasteriseCount(), made);
}

TEST_F(ChallengeCompleteTest, BackOnlyClosesThePage) {
    WinRound();
    Frame();
    Tap(*Page().back_btn);
    // In a challenge there is no list to go back to: the page closes and the game page stays
    // current.
    EXPECT_FALSE(PageShown());
    EXPECT_EQ(CurrentPage(), "GamePage");
    // Past the 1 second at which the cover would have started had closing not called it off.
    Run(2);
    EXPECT_EQ(posted.Count(NotificationID::TRANSITION_START), 0u);
}

// --- Bad input --------------------------------------------------------------------------------------------

struct FaultCase {
    const char* id;
    // Run once the page is up, so the fault meets the page in its later steps and not while it is
    // being shown.
    std::function<void()> afterShowing;
    const char* error;  // a fragment of the error logged
    // Whether the fault leaves the next round playable; a bad star count does, the other two do
    // not.
    bool roundStarts;
};
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.id;
}

class FaultTest : public CompletePageTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, IsLoggedAndThePageStillCloses) {
    const FaultCase& c = GetParam();
    // Levels 0 to 3 include the one won below, which makes that win a replay.
    Finish({{1, 0, 0, 4}});
    Choose({1, 0, 3});
    WinRound();  // a replay: only the star count sent below is to be announced
    c.afterShowing();
    ASSERT_TRUE(RunUntil([&] { return !PageShown(); }));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    EXPECT_EQ(CurrentPage(), "GamePage");
    // The fixture sets no round up, so an answer can only come from a round started by the page.
    EXPECT_EQ(round->answer().has_value(), c.roundStarts);
    // Long enough for the rest of the transition, 0.85 seconds from full cover, and for the moment
    // at which stars would be announced. The cover has to end normally despite the fault.
    Run(1);
    EXPECT_EQ(posted.Count(NotificationID::STAR_CHANGE), 0u);
    EXPECT_EQ(posted.Count(NotificationID::TRANSITION_END), 1u);
}

// Clearing the static instance hides the controller from the page, while the test keeps its own
// pointer to it. Index 50 lies beyond the ten levels of a category. The star count arrives as a
// text message and fails to parse, which costs the announcement but not the next round.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    testing::Values(FaultCase{"NoRoundController", [] { OrderWords::instance = nullptr; },
                              "no round controller", false},
                    FaultCase{"LevelMissingFromTheCatalogue", [] { DataCenter::gameInfo.index = 50; },
                              "cannot be played", false},
                    FaultCase{"StarCountNotANumber",
                              [] { MyPage::root->currentPopup->GetNode().SendMessage("ChangeStar", "lots"); },
                              "\"lots\", is not a number", true}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.id); });

// --- The cover transition ---------------------------------------------------------------------------------

class TransitionTest : public CompletePageTest {
protected:
    TransitionEffect& Effect() const {
        return *uiRoot->FindChild("TransitionEffect")->GetComponent<TransitionEffect>();
    }
    // The cover is a panel whose clip region grows and shrinks, so its progress can be read from
    // this rectangle.
    engine::Rect Clip() const { return Effect().panel->baseClipRegion; }
    static void Start() { NotificationCenter::Instance().Notify(NotificationID::TRANSITION_START); }
};

TEST_F(TransitionTest, GrowsToFullCoverHoldsHalfASecondAndShrinksAway) {
    Frame();
    EXPECT_EQ(Clip(), (engine::Rect{0, 0, 1, 1}));
    EXPECT_EQ(Effect().panel->alpha, 0) << "an idle cover shows nothing, not even its one-unit clip";

    Start();
    std::vector<float> widths;
    // The limit of 100 frames keeps a cover that never fills from hanging the test; the later
    // checks then fail instead.
    while (posted.Count(NotificationID::TRANSITION_COVER) == 0 && widths.size() < 100) {
        Frame();
        widths.push_back(Clip().width);
        EXPECT_EQ(Clip().height, Clip().width);
        EXPECT_EQ(Effect().panel->alpha, 1);
    }
    ASSERT_GE(widths.size(), 2u);
    // The clip gains the same step every frame, so after n frames it is 1 + n × step wide. A step
    // of 100 would pass 1500 at frame 15, with 1501.
    const float step = static_cast<float>(Effect().range);
    EXPECT_EQ(widths.front(), 1 + step);
    for (std::size_t i = 1; i < widths.size(); ++i) EXPECT_EQ(widths[i] - widths[i - 1], step);
    EXPECT_GE(widths.back(), 1500);
    // The frame before was still short of 1500, so the cover is announced on the first frame that
    // reaches it.
    EXPECT_LT(widths[widths.size() - 2], 1500);
    // The tolerance allows 20 to 22 frames, since 0.35 seconds are 21 frames at 60 per second.
    EXPECT_NEAR(static_cast<double>(widths.size()) * kFrame, 0.35, 0.02) << "the template's wipe speed";

    const float covered = Clip().width;
    // Stops a frame short of the half-second hold, where the width must not have moved; two frames
    // further on the shrinking has to have begun.
    Run(0.5 - kFrame);
    EXPECT_EQ(Clip().width, covered);
    Run(2 * kFrame);
    EXPECT_LT(Clip().width, covered);

    ASSERT_TRUE(RunUntilPosted(NotificationID::TRANSITION_END));
    ExpectDelay(
        posted.TimeOf(NotificationID::TRANSITION_END) - posted.TimeOf(NotificationID::TRANSITION_COVER),
        0.5 + 0.35, 2);
    EXPECT_EQ(Clip(), (engine::Rect{0, 0, 1, 1}));
    EXPECT_EQ(Effect().panel->alpha, 0);
    // An idle second shows that the cycle does not start over by itself.
    Run(1);
    EXPECT_EQ(posted.Count(NotificationID::TRANSITION_COVER), 1u);
    EXPECT_EQ(posted.Count(NotificationID::TRANSITION_END), 1u);
}

TEST_F(TransitionTest, AStartWhileShrinkingCoversTheScreenAgain) {
    Start();
    ASSERT_TRUE(RunUntilPosted(NotificationID::TRANSITION_COVER));
    // The hold takes 0.5 of this, leaving 0.1 of the 0.35 seconds of shrinking; the assertion
    // below confirms that the screen is no longer covered.
    Run(0.6);  // shrinking
    ASSERT_LT(Clip().width, 1500);
    Start();
    ASSERT_TRUE(RunUntilPosted(NotificationID::TRANSITION_COVER, 2));
    ASSERT_TRUE(RunUntilPosted(NotificationID::TRANSITION_END));
    // The interrupted shrinking posts no end of its own, so two starts and two covers give a
    // single end.
    EXPECT_EQ(posted.Count(NotificationID::TRANSITION_END), 1u);
    EXPECT_EQ(Clip(), (engine::Rect{0, 0, 1, 1}));
}

}  // namespace
