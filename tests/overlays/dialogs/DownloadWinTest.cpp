/*
 * Opens the download window through the root page's commands, feeds it by posting fractions under
 * UPGRADE_DOWNLOAD_PERCENT, and reads its label and bar back. The tests never call the window
 * itself to report progress, so its listening is exercised along with its formatting. The window
 * has to be open when a fraction is posted, and a closing has to play out before the next step is
 * judged.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/NotificationCenter.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "overlays/dialogs/DownloadWin.h"
#include "tests/overlays/dialogs/DialogPageTest.h"

namespace {

class DownloadWinTest : public dialogstest::DialogPageTest {
protected:
    DownloadWin& OpenWindow() {
        return Open<DownloadWin>(CmdType::PopUp, "DownloadWin/OnEnter", "DownloadWin");
    }
    static void Report(float fraction) {
        NotificationCenter::Instance().Notify(NotificationID::UPGRADE_DOWNLOAD_PERCENT, fraction);
    }
    static void Close() { MyPage::RootCmd(CmdType::PopDown, ""); }
};

TEST_F(DownloadWinTest, EveryOpeningStartsAtZeroAndReportsReadAsPercentagesWithTwoDecimals) {
    struct Case {
        float fraction;
        const char* text;
    };
    // The cases run in order on one window, so the final 0 follows a full bar and shows the fill
    // being switched off again. 0.99999 is 99.999 percent, which two decimals round up to 100.00.
    const Case cases[] = {
        {0.1234f, "12.34%"}, {0.5f, "50.00%"}, {0.99999f, "100.00%"}, {1, "100.00%"}, {0, "0.00%"}};
    DownloadWin& window = OpenWindow();
    EXPECT_EQ(window.percentLabel->text(), "0.00%");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Report(c.fraction);
        EXPECT_EQ(window.percentLabel->text(), c.text);
        EXPECT_EQ(window.bar_fill->Enabled(), c.fraction > 0);
    }
    Report(0.5f);
    EXPECT_FLOAT_EQ(window.bar_fill->width, DownloadWin::kBarWidth / 2);

    // A second download opens the window afresh, before its first report.
    Close();
    Run(kTransitionSeconds);
    OpenWindow();
    // The reference from the first opening is read again, so the test relies on the page keeping
    // its component while closed.
    EXPECT_EQ(window.percentLabel->text(), "0.00%");
    EXPECT_FALSE(window.bar_fill->Enabled());
}

TEST_F(DownloadWinTest, AClosedWindowHearsNothingAndFractionsOutsideZeroToOneAreLoggedNotShown) {
    DownloadWin& window = OpenWindow();
    Report(0.25f);
    // NaN compares false with every number, so a range check has to be phrased to catch it. Each
    // of the three values must add one warning.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), -0.1f, 1.5f}) {
        Report(bad);
        EXPECT_EQ(window.percentLabel->text(), "25.00%");
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "download fraction 1.5 is not between 0 and 1"));

    Close();
    Run(kTransitionSeconds);
    Report(0.75f);
    EXPECT_EQ(window.percentLabel->text(), "25.00%");
    // The unchanged label alone would not show whether the window still listens; this does.
    EXPECT_FALSE(NotificationCenter::Instance().HasListener(NotificationID::UPGRADE_DOWNLOAD_PERCENT));
}

}  // namespace
