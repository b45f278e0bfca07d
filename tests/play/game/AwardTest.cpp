// The gain toast built by its template: what a gain shows, what a loss does not, the banner's timeline and
// when the resource bar hears the new total.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "content/PlayerData.h"
#include "play/game/Award.h"
#include "play/game/CompletePageTemplate.h"
#include "tests/support/GameTest.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// What the resource bar hears, with the game time of each posting.
struct BarLog {
    struct Posted {
        NotificationID id;
        std::int32_t total;
        double time;
    };

    explicit BarLog(const engine::Scene& scene) : scene(scene) {
        NotificationCenter& center = NotificationCenter::Instance();
        // The center is given this object's address, so the log has to stay where it was built; a
        // copy would hear nothing.
        center.AddListener(NotificationID::BAR_CRYSTAL_CHANGE, this, &BarLog::Record);
        center.AddListener(NotificationID::BAR_STAR_CHANGE, this, &BarLog::Record);
    }
    void Record(Notification& note) {
        // The unscaled clock is the one the tests read through Now, so the two times can be
        // subtracted.
        posted.push_back({note.id(), note.GetInfo(0).AsInt(), scene.GetClock().UnscaledTime()});
    }

    const engine::Scene& scene;
    std::vector<Posted> posted;
};

class AwardTest : public gametest::GameTest {
protected:
    AwardTest() {
        // Members are initialised before this body runs, so `bar` is already listening when the
        // toast is built.
        CompletePageTemplate::BuildAward(*uiRoot);
        award = uiRoot->FindChild("Award")->GetComponent<Award>();
    }

    // Posts the change without touching the player data, so a case can use any pair of totals.
    static void Post(NotificationID id, std::int32_t before, std::int32_t after) {
        NotificationCenter::Instance().Notify(id, before, after);
    }
    engine::Node& Banner() const { return award->got->GetNode(); }
    float BannerAlpha() const { return award->got->Alpha(); }
    double Now() const { return scene.GetClock().UnscaledTime(); }

    Award* award = nullptr;
    BarLog bar{scene};
};

struct GainCase {
    const char* id;
    NotificationID change;
    std::int32_t before, after;
    bool crystal;  // the crystal icon and banner, else the star ones
    const char* amount;
    // For an icon and amount that together measure 61.7, a crystal banner is 61 + 90 = 151 wide
    // and 96 high.
    float padding, height;  // the banner: (trunc(icon + amount) + padding) × height
};
void PrintTo(const GainCase& c, std::ostream* out) {
    *out << c.id;
}

class AwardGainTest : public AwardTest, public testing::WithParamInterface<GainCase> {};

TEST_P(AwardGainTest, ShowsTheAmountBesideItsIconOnABannerSizedForThem) {
    const GainCase& c = GetParam();
    Post(c.change, c.before, c.after);

    ASSERT_TRUE(Banner().ActiveSelf());
    EXPECT_EQ(award->gold->GetNode().ActiveSelf(), c.crystal);
    EXPECT_EQ(award->star->GetNode().ActiveSelf(), !c.crystal);
    EXPECT_EQ(award->num->text(), c.amount);

    const engine::Sprite& icon = c.crystal ? *award->gold : *award->star;
    const float iconWidth = icon.width, amountWidth = award->num->width;
    ASSERT_GT(amountWidth, 0);
    // Both parts are placed at the joint, the icon reaching left from it and the amount right.
    // With an icon 40 wide and an amount 20 wide the joint is 40 - 60 × 0.5 = 10: the icon spans
    // -30 to 10 and the amount 10 to 30, which centres the pair on 0.
    const float joint = iconWidth - (iconWidth + amountWidth) * 0.5f;
    EXPECT_FLOAT_EQ(icon.GetNode().LocalPosition().x, joint);
    EXPECT_FLOAT_EQ(award->num->GetNode().LocalPosition().x, joint);
    // Together they are centred on the banner: the icon ends where the amount begins.
    EXPECT_FLOAT_EQ(icon.WorldRect().x + icon.WorldRect().width, award->num->WorldRect().x);
    // The left end's distance from the banner's centre must mirror the right end's; the tolerance
    // absorbs float rounding in world coordinates.
    EXPECT_NEAR(icon.WorldRect().x - Banner().WorldPosition().x,
                -(award->num->WorldRect().x + amountWidth - Banner().WorldPosition().x), 1e-3);

    EXPECT_EQ(award->got->width, std::trunc(iconWidth + amountWidth) + c.padding);
    EXPECT_EQ(award->got->height, c.height);
}

// The amount is the difference, not the new total: 1285 - 5 gives 1280. Its four digits make the
// banner wider than for 10, while padding and height stay those of a crystal gain.
INSTANTIATE_TEST_SUITE_P(
    Gains, AwardGainTest,
    testing::Values(GainCase{"Crystals30To40", NotificationID::CRYSTAL_CHANGE, 30, 40, true, "10", 90, 96},
                    GainCase{"Stars2To3", NotificationID::STAR_CHANGE, 2, 3, false, "1", 20, 70},
                    GainCase{"Crystals5To1285", NotificationID::CRYSTAL_CHANGE, 5, 1285, true, "1280", 90,
                             96}),
    [](const testing::TestParamInfo<GainCase>& info) { return std::string(info.param.id); });

TEST_F(AwardTest, ShowsNoLossNoStandstillAndNothingWhileInactive) {
    struct Case {
        const char* name;
        NotificationID change;
        std::int32_t before, after;
        bool active;
    };
    const Case cases[] = {
        {"a spend of crystals", NotificationID::CRYSTAL_CHANGE, 40, 30, true},
        {"a replay's unchanged stars", NotificationID::STAR_CHANGE, 3, 3, true},
        {"a gain while the toast is inactive", NotificationID::CRYSTAL_CHANGE, 30, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each case, because all of them share one toast and inherit its state.
        award->GetNode().SetActive(c.active);
        Post(c.change, c.before, c.after);
        // Longer than the 2 seconds a whole toast takes, so a late posting to the bar would be
        // caught too.
        Run(3);
        EXPECT_FALSE(Banner().ActiveSelf());
        EXPECT_TRUE(bar.posted.empty());
    }
}

TEST_F(AwardTest, RisesInHoldsRisesOutAndOnlyThenTellsTheBar) {
    const double start = Now();
    // A crystal banner rests below the board, from where the template puts the toast.
    const float rest = award->crystalRestY;
    ASSERT_LT(rest, 0);
    PlayerData::Instance().Crystal(40);  // from the start balance of 30
    EXPECT_EQ(award->num->text(), "10");
    // The banner starts 30 units below its rest, fully transparent, in the same call that posts
    // the gain.
    EXPECT_EQ(Banner().LocalPosition(), (engine::Vec3{0, rest - 30, 0}));
    EXPECT_EQ(BannerAlpha(), 0);

    Run(0.25);
    // Halfway through the half-second rise. At an even pace one frame moves 30 / 30 = 1 unit and
    // adds about 0.033 of alpha, which the tolerances allow for.
    EXPECT_NEAR(Banner().LocalPosition().y, rest - 15, 1);
    EXPECT_NEAR(BannerAlpha(), 0.5f, 0.05f);
    Run(0.25 + kFrame);
    EXPECT_EQ(Banner().LocalPosition(), (engine::Vec3{0, rest, 0}));
    EXPECT_EQ(BannerAlpha(), 1);

    // Brings the total to 0.5 + 1.0 seconds less one frame, the last moment at which the banner
    // must still be at rest.
    Run(1.0 - 2 * kFrame);  // held for a second
    EXPECT_EQ(Banner().LocalPosition(), (engine::Vec3{0, rest, 0}));
    EXPECT_EQ(BannerAlpha(), 1);
    EXPECT_TRUE(bar.posted.empty());

    // Now at 1.75 seconds, in the middle of the rise out.
    Run(0.25 + kFrame);
    EXPECT_GT(Banner().LocalPosition().y, rest);
    EXPECT_LT(BannerAlpha(), 1);
    EXPECT_TRUE(bar.posted.empty()) << "the bar waits for the fade-out";

    // At 2.25 seconds, past the end of the fade at 2.
    Run(0.5);
    EXPECT_EQ(Banner().LocalPosition(), (engine::Vec3{0, rest + 30, 0}));
    EXPECT_EQ(BannerAlpha(), 0);
    ASSERT_EQ(bar.posted.size(), 1u);
    EXPECT_EQ(bar.posted[0].id, NotificationID::BAR_CRYSTAL_CHANGE);
    EXPECT_EQ(bar.posted[0].total, 40);
    // The bar is told no earlier than the end of 0.5 + 1 + 0.5 seconds. Up to two frames of
    // lateness are accepted, since the phases end on whole frames.
    EXPECT_GE(bar.posted[0].time - start, 2.0 - 1e-6);
    EXPECT_LE(bar.posted[0].time - start, 2.0 + 2 * kFrame + 1e-6);
}

TEST_F(AwardTest, AGainDuringAToastRestartsTheBannerAndTheBarMissesNoTotal) {
    Post(NotificationID::CRYSTAL_CHANGE, 30, 40);
    // One second in, the first banner is fully shown and still holding, and its total has not been
    // told yet.
    Run(1);
    Post(NotificationID::STAR_CHANGE, 0, 1);
    ASSERT_EQ(bar.posted.size(), 1u) << "the cut-off toast's total is told at once";
    EXPECT_EQ(bar.posted[0].id, NotificationID::BAR_CRYSTAL_CHANGE);
    EXPECT_EQ(bar.posted[0].total, 40);
    EXPECT_EQ(award->num->text(), "1");
    EXPECT_TRUE(award->star->GetNode().ActiveSelf());
    EXPECT_FALSE(award->gold->GetNode().ActiveSelf());
    // A star banner rests at 0, not at the crystal height, so its start is -30. The restart also
    // has to drop the position the cut-off toast had reached.
    EXPECT_EQ(Banner().LocalPosition(), (engine::Vec3{0, -30, 0}));

    // A full toast counted from the restart, plus the two frames of lateness allowed for.
    Run(2 + 2 * kFrame);
    ASSERT_EQ(bar.posted.size(), 2u);
    EXPECT_EQ(bar.posted[1].id, NotificationID::BAR_STAR_CHANGE);
    EXPECT_EQ(bar.posted[1].total, 1);
}

}  // namespace
