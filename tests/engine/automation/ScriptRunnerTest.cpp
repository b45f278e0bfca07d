/*
 * Runs automation scripts through a hand-made game loop and checks what the UI hears and in which
 * frame. Start parses a script into a runner, each Frame lets it set the pointer before events are
 * routed and capture after drawing, and the buttons note their events in a journal. Exact frame
 * numbers are the point of most checks, so the order of calls inside Frame matters. Input and the
 * event router are global and are reset around each test.
 */
#include "engine/automation/ScriptRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/BoxCollider2D.h"
#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/EventRouter.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIRoot.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Three 100×100 buttons A, B and C at x = -200, 0 and 200 and a label, on a 360×640 pixel screen (half a
// pixel a design unit, so every scripted point must pass through the camera). Each button writes what it
// hears into the journal with the frame it heard it in. Frames follow the game's loop.
struct ScriptRunnerTest : testing::Test {
    // Seconds of scene time in one frame, so a wait of 0.1 covers five frames.
    static constexpr double kDt = 0.02;

    Scene scene;
    Node* root = scene.CreateNode("UI Root");
    Label* title = nullptr;
    Journal journal;
    int frame = 0;
    std::unique_ptr<ScriptRunner> runner;
    // Stays null except in the test that takes pictures, and a screenshot without it must fail.
    std::unique_ptr<RenderDevice> device;

    void SetUp() override {
        Screen::SetSize(360, 640);
        Input::Reset();
        EventRouter::Reset();
        root->AddComponent<Camera>();
        root->AddComponent<UIRoot>();
        for (const auto& [name, x] : {std::pair{"A", -200.f}, {"B", 0.f}, {"C", 200.f}}) AddButton(name, x);
        title = &scene.CreateNode("Title", root)->AddComponent<Label>();
        title->SetText("[E7D72E]金币[-] 120");
    }
    void TearDown() override {
        Input::Reset();
        EventRouter::Reset();
    }

    void AddButton(const std::string& name, float x) {
        Node* node = scene.CreateNode(name, root);
        node->SetLocalPosition({x, 0, 0});
        node->AddComponent<BoxCollider2D>();
        auto& listener = UIEventListener::Get(*node);
        listener.onPress.Add([this](Node& n, bool down) { Note(n.Name() + (down ? " down" : " up")); });
        listener.onClick.Add([this](Node& n) { Note(n.Name() + " click"); });
        listener.onDragOver.Add([this](Node& n, Node*) { Note(n.Name() + " over"); });
        listener.onDragOut.Add([this](Node& n, Node*) { Note(n.Name() + " out"); });
    }
    void Note(const std::string& what) { journal.push_back(std::to_string(frame) + " " + what); }

    // Replaces the runner but leaves the frame counter and the journal as they are. A failed
    // ASSERT leaves only this function, not the test that called it.
    void Start(std::string_view text) {
        ScriptError error;
        auto script = Script::Parse(text, error);
        ASSERT_TRUE(script) << error.reason;
        runner = std::make_unique<ScriptRunner>(std::move(*script), scene);
    }
    void Frame() {
        ++frame;
        Input::BeginFrame();
        // The script acts after the input frame has begun and before the router reads the pointer,
        // so a press is heard in the frame that runs it.
        runner->BeforeFrame();
        EventRouter::Process(scene);
        scene.Frame(kDt);
        // Comes after the scene's frame, so captures show its result, and before EndFrame closes
        // the frame.
        runner->AfterDraw(device.get());
        scene.EndFrame();
    }
    // Frames until the script stops; the frame it stopped in.
    int RunToEnd(int limit = 500) {
        while (runner->IsRunning() && frame < limit) Frame();
        // Reaching the limit also ends up here without a failure of its own, so callers check the
        // frame, the journal or the state.
        return frame;
    }
};

TEST_F(ScriptRunnerTest, ATapPressesInOneFrameAndReleasesInTheNextAtTheCameraMappedPoint) {
    Start("tap -200 0\ntap 0 0");
    Frame();
    // Half the screen is 180 pixels and -200 units are -100 pixels, which gives 80.
    EXPECT_FLOAT_EQ(Input::MousePosition().x, 80) << "design -200 is 80 device pixels from the left";
    EXPECT_FLOAT_EQ(Input::MousePosition().y, 320);
    // Two taps fill frames 1 to 4. The script is seen to be over only in frame 5.
    EXPECT_EQ(RunToEnd(), 5);
    EXPECT_EQ(journal, (Journal{"1 A down", "2 A up", "2 A click", "3 B down", "4 B up", "4 B click"}));
    EXPECT_EQ(runner->GetState(), ScriptRunner::State::Finished);
}

TEST_F(ScriptRunnerTest, ADragMovesStepByStepThroughItsPoints) {
    Start("drag -200 0 0 0 200 0 2");
    // Two steps a leg put the pointer at -100, 0, 100 and 200 in frames 2 to 5.
    EXPECT_EQ(RunToEnd(), 7) << "press, four moves, release, then the end";
    // The gaps at -100 and 100 belong to no button, hence the separate out and over. The release
    // goes to A, where the press began, and away from A it is no click.
    EXPECT_EQ(journal, (Journal{"1 A down", "2 A out", "3 B over", "4 B out", "5 C over", "6 A up"}));
}

TEST_F(ScriptRunnerTest, PressMoveAndReleaseEachTakeAFrame) {
    // A reaches from -250 to -150, and its edge still counts as inside, so the first move writes
    // nothing in frame 2.
    Start("press -200 0\nmove -150 0\nmove 0 0\nrelease\ntap 200 0");
    RunToEnd();
    EXPECT_EQ(journal,
              (Journal{"1 A down", "3 A out", "3 B over", "4 A up", "5 C down", "6 C up", "6 C click"}));
}

TEST_F(ScriptRunnerTest, WaitsCountTheSceneClock) {
    scene.GetClock().timeScale = 0;  // a paused game: scripts wait in unscaled time
    // The first wait takes 0.1 / 0.02 = 5 frames and the tap starts in frame 6. A wait of 0 still
    // takes a frame of its own, frame 8.
    Start("wait 0.1\ntap 0 0\nwait 0\ntap 200 0");
    RunToEnd();
    EXPECT_EQ(journal, (Journal{"6 B down", "7 B up", "7 B click", "9 C down", "10 C up", "10 C click"}));
}

TEST_F(ScriptRunnerTest, NodeCommandsAimAtTheCentresOfTheirNodes) {
    // Raises B so that both legs of the drag are slanted and the vertical centre matters as well.
    root->FindChild("B")->SetLocalPosition({0, 300, 0});
    Start("tap-node \"UI Root/B\"\ndrag-nodes \"UI Root/A\" \"UI Root/B\" \"UI Root/C\"");
    RunToEnd();
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[2], "2 B click");
    // The first three entries belong to the tap.
    const Journal drag(journal.begin() + 3, journal.end());
    // Each leg has 8 steps, so the 16 moves fill frames 4 to 19 between the press in 3 and the
    // release in 20. In frame 5 the pointer is at (-150, 75), above A's upper edge at 50. In frame
    // 10 it is at (-25, 262.5), inside B, which starts at 250.
    EXPECT_EQ(drag, (Journal{"3 A down", "5 A out", "10 B over", "13 B out", "18 C over", "20 A up"}));
}

TEST_F(ScriptRunnerTest, ExpectationsTakeNoFrameAndQuitEndsTheRun) {
    Start("expect-text \"UI Root/Title\" \"金币 120\"\nexpect-active \"UI Root/A\" 1\nquit\ntap 0 0");
    // Both expectations and quit are handled within the first frame.
    EXPECT_EQ(RunToEnd(), 1);
    EXPECT_EQ(runner->GetState(), ScriptRunner::State::Quit);
    EXPECT_TRUE(journal.empty()) << "nothing after quit runs";
}

TEST_F(ScriptRunnerTest, FailuresNameTheLineAndStopTheScript) {
    struct Case {
        std::string script;
        int line;
        std::string reason;
    };
    const Case cases[] = {
        {"expect-text \"UI Root/Title\" \"金币\"", 1,
         "expect-text: \"UI Root/Title\" reads \"金币 120\", not \"金币\""},
        {"wait 0\nexpect-text \"UI Root/A\" A", 2, "expect-text: \"UI Root/A\" has no label"},
        {"tap 0 0\nexpect-active \"UI Root/A\" 0", 2, "expect-active: \"UI Root/A\" is active"},
        {"# off\nexpect-active \"UI Root/Gone\" 0", 2, "no node \"Gone\" below \"UI Root\""},
        {"tap-node \"UI Root/Hidden\"", 1, "\"UI Root/Hidden\" is not active: the pointer cannot reach it"},
        {"release", 1, "release: the pointer is not pressed"},
        {"press 0 0\ntap 0 0", 2, "tap: the pointer is already pressed; release it first"},
        {"press 0 0\ndrag-nodes \"UI Root/A\" \"UI Root/B\"", 2, "drag: the pointer is already pressed"},
        {"screenshot shot.png", 1, "no picture to take: nothing is drawn"},
    };
    Node* hidden = scene.CreateNode("Hidden", root);
    hidden->SetActive(false);
    for (const Case& c : cases) {
        // Some cases fail with the pointer still pressed, which would make the next press or tap
        // fail for the wrong reason.
        Input::Reset();
        EventRouter::Reset();
        Start(c.script);
        // The limit is an absolute frame number and the counter runs on between cases, so it is
        // set from the present frame.
        RunToEnd(frame + 50);
        EXPECT_EQ(runner->GetState(), ScriptRunner::State::Failed) << c.script;
        EXPECT_EQ(runner->Failure().line, c.line) << c.script;
        EXPECT_TRUE(runner->Failure().reason.starts_with(c.reason))
            << c.script << " → " << runner->Failure().reason;
    }
}

TEST_F(ScriptRunnerTest, ScreenshotsAndDumpsCaptureTheFrameTheyRunIn) {
    device = RenderDevice::Create({.headless = true, .width = 360, .height = 640});
    ASSERT_TRUE(device);
    TemporaryFolder folder;
    Start("screenshot \"" + (folder / "shot.png").string() + "\"\ndump \"" +
          (folder / "scene.json").string() + "\"\nscreenshot \"" +
          (folder / "no such folder/shot.png").string() + "\"");
    // Each capture takes a frame, so the three commands run in frames 1, 2 and 3.
    Frame();
    EXPECT_TRUE(std::filesystem::exists(folder / "shot.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "scene.json")) << "the dump runs in the next frame";
    Frame();
    // The search is for raw text, so it depends on the single space the file puts after the colon.
    EXPECT_NE(folder.ReadFile("scene.json").find("\"frame\": 2"), std::string::npos);
    RunToEnd();
    EXPECT_EQ(runner->GetState(), ScriptRunner::State::Failed);
    EXPECT_EQ(runner->Failure().line, 3);
    EXPECT_TRUE(runner->Failure().reason.starts_with("cannot write the screenshot"))
        << runner->Failure().reason;
}

}  // namespace
}  // namespace engine
