// Buttons, toggles, text fields and scroll views, driven the way real input drives them: pointer
// events fed to Input, routed by the EventRouter, then a scene step on a hand-driven clock.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/BoxCollider2D.h"
#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventRouter.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

using Kind = PointerEvent::Kind;
using Journal = std::vector<std::string>;
// Every scene step in these tests lasts this long, so expectations about fades, blinking and
// scrolling come from counted frames and not from the wall clock.
constexpr double kFrame = 1.0 / 60;

// Compares channel by channel with a small tolerance, because a finished fade may differ from its
// target by rounding.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// A 720×1280 screen under a UI root, one world unit a pixel, the origin at the screen's centre.
struct WidgetsTest : testing::Test {
    Scene scene;
    // Initialised through `scene`, so it has to stay declared after it: members are constructed in
    // declaration order.
    Node* root = scene.CreateNode("UI Root");

    // Input and EventRouter are reached through static calls and outlive one test, so both are
    // reset before and after each one; a press left held would otherwise leak into the next test.
    void SetUp() override {
        Screen::SetSize(720, 1280);
        Input::Reset();
        EventRouter::Reset();
        root->AddComponent<Camera>();
        root->AddComponent<UIRoot>();
    }
    void TearDown() override {
        Input::Reset();
        EventRouter::Reset();
    }

    // A mouse event at a world position.
    static PointerEvent At(Kind kind, float x, float y) {
        // Turns a world position into screen pixels, whose y runs downwards from the top left
        // corner. World (0, 300) becomes pixel (360, 340). The 360 and 640 are half the size given
        // to Screen in SetUp and must change with it.
        return {kind, PointerEvent::Device::Mouse, 0, {360 + x, 640 - y}};
    }
    // Plays one whole frame. BeginFrame opens it, the events are fed, the router hands them to the
    // scene's nodes, and only then does the scene advance, so a component's update already sees
    // this frame's input. Without events it simply lets time pass.
    void Frame(std::initializer_list<PointerEvent> events = {}) {
        Input::BeginFrame();
        for (const auto& event : events) Input::Feed(event);
        EventRouter::Process(scene);
        scene.Step(kFrame);
    }
    // Press and release go into separate frames, so widgets get a scene step in the pressed state
    // before the release arrives.
    void Tap(float x, float y) {
        Frame({At(Kind::Down, x, y)});
        Frame({At(Kind::Up, x, y)});
    }
    // Runs empty frames until at least `seconds` have added up, rounding a partial frame up: 0.55
    // s takes about 33 frames. Callers leave some margin and do not count on an exact frame.
    void Settle(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) Frame();
    }

    // A node with a white widget and a collider of `size`, at `position` below `parent` (the root).
    Node* Touchable(const std::string& name, Vec3 position, Vec3 size = {100, 100, 0},
                    Node* parent = nullptr) {
        Node* node = scene.CreateNode(name, parent ? parent : root);
        node->SetLocalPosition(position);
        auto& widget = node->AddComponent<Widget>();
        widget.width = size.x;
        widget.height = size.y;
        // The collider gets the same size as the widget, so the area that can be hit matches the
        // area drawn. With the default size at the origin that is -50 to 50 on both axes.
        node->AddComponent<BoxCollider2D>().size = size;
        return node;
    }
    // The widget and the collider are already on the node when T is added. Tests that need another
    // order, or a child in place first, build their node by hand.
    template <class T>
    T& Make(const std::string& name, Vec3 position) {
        return Touchable(name, position)->AddComponent<T>();
    }
};

// --- Button ------------------------------------------------------------------------------------------

TEST_F(WidgetsTest, AButtonFadesItsWidgetToTheColourOfEachState) {
    auto& button = Make<Button>("ok", {});
    Widget& widget = *button.GetComponent<Widget>();
    // Copied before any event, since the button writes its tints into this same widget colour.
    const Color normal = widget.color;
    struct Step {
        const char* what;
        PointerEvent event;
        Button::State state;
        Color colour;
    };
    // The rows form one sequence, each starting from the state the previous one left, so they
    // cannot be reordered. The held press survives leaving the button: returning shows Pressed
    // without a new Down. A release over the button ends in Normal, not Hover.
    const Step steps[] = {
        {"hovered by the free mouse", At(Kind::Move, 5, 0), Button::State::Hover, button.hover},
        {"the mouse left", At(Kind::Move, 300, 0), Button::State::Normal, normal},
        {"pressed", At(Kind::Down, 0, 0), Button::State::Pressed, button.pressed},
        {"dragged off while held", At(Kind::Move, 300, 0), Button::State::Normal, normal},
        {"back over it", At(Kind::Move, 10, 0), Button::State::Pressed, button.pressed},
        {"released", At(Kind::Up, 10, 0), Button::State::Normal, normal},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Frame({step.event});
        EXPECT_EQ(button.state(), step.state);
        // Checked one frame after the event, when the tint must still be visibly short of its
        // target. It compares red alone, so neighbouring states need red values more than 0.01
        // apart.
        EXPECT_GT(std::abs(widget.color.r - step.colour.r), 0.01f) << "fades, does not jump";
        Settle(button.duration + 0.05);
        ExpectColor(widget.color, step.colour);
    }
}

TEST_F(WidgetsTest, OnlyALiveEnabledButtonClicks) {
    struct Case {
        const char* what;
        void (*prepare)(Button&);
        int clicks;
        Button::State state;
    };
    // Disabling the component and switching the button off both stop clicks, but only the second
    // moves the state to Disabled; a disabled component stays at Normal.
    const Case cases[] = {
        {"enabled", [](Button&) {}, 1, Button::State::Normal},
        {"switched off by isEnabled", [](Button& b) { b.SetIsEnabled(false); }, 0, Button::State::Disabled},
        {"component disabled", [](Button& b) { b.SetEnabled(false); }, 0, Button::State::Normal},
        {"switched off and on again",
         [](Button& b) {
             b.SetIsEnabled(false);
             b.SetIsEnabled(true);
         },
         1, Button::State::Normal},
    };
    // Buttons of earlier cases stay in the scene, so each case gets its own place: -180, -60, 60
    // and 180. At 100 wide they leave gaps of 20, and a tap reaches just one.
    float x = -300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& button = Make<Button>(c.what, {x += 120, 0, 0});
        int clicks = 0;
        button.onClick.Add([&clicks] { ++clicks; });
        // Gives the new button a scene step first, so `prepare` changes a button that is already
        // running.
        Frame();
        c.prepare(button);
        Tap(x, 0);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(button.state(), c.state);
        // isEnabled() has to be false for a disabled component as well, not just after
        // SetIsEnabled(false), which is why it can be derived from the expected clicks.
        EXPECT_EQ(button.isEnabled(), c.clicks == 1);
    }
}

TEST_F(WidgetsTest, ADisabledButtonShowsItsDisabledColourAndCannotBeHit) {
    auto& button = Make<Button>("ok", {});
    button.SetIsEnabled(false);
    // No frame has run yet: the collider goes off inside SetIsEnabled itself, while the colour
    // needs the time that follows to fade.
    EXPECT_FALSE(button.GetComponent<BoxCollider2D>()->Enabled());
    Settle(0.3);
    ExpectColor(button.GetComponent<Widget>()->color, button.disabledColor);
}

TEST_F(WidgetsTest, AButtonHiddenWhilePressedShowsItsNormalColourAtOnceWhenShownAgain) {
    auto& button = Make<Button>("ok", {});
    const Color normal = button.GetComponent<Widget>()->color;
    Frame({At(Kind::Down, 0, 0)});
    Settle(0.3);
    // Hidden in the middle of a press, the button misses the release and keeps its Pressed state.
    // Reactivating it has to clear both state and tint by itself, as no frame runs between
    // SetActive(true) and the checks.
    button.GetNode().SetActive(false);
    Frame({At(Kind::Up, 0, 0)});
    EXPECT_EQ(button.state(), Button::State::Pressed) << "a hidden button does not follow the pointer";
    button.GetNode().SetActive(true);
    EXPECT_EQ(button.state(), Button::State::Normal);
    ExpectColor(button.GetComponent<Widget>()->color, normal);
}

TEST_F(WidgetsTest, ACopiedButtonTintsItsOwnTargetAndStartsWithoutSubscribers) {
    Node* node = Touchable("ok", {-200, 0, 0});
    Node* face = node->CreateChild("face");
    auto& faceWidget = face->AddComponent<Widget>();
    auto& button = node->AddComponent<Button>();
    // Points at a node inside the copied subtree. The copy's reference must lead to its own
    // "face"; if it still led here, pressing the copy would tint the original.
    button.tweenTarget = face;
    int originalClicks = 0;
    button.onClick.Add([&originalClicks] { ++originalClicks; });

    // Copied after the original has a subscriber, so a handler carried over by Instantiate would
    // show up as an original click when the copy is tapped.
    Node* copy = scene.Instantiate(*node, root);
    copy->SetLocalPosition({200, 0, 0});
    auto& copied = *copy->GetComponent<Button>();
    EXPECT_EQ(copied.tweenTarget.Get(), copy->FindChild("face"));
    int copyClicks = 0;
    copied.onClick.Add([&copyClicks] { ++copyClicks; });
    Frame({At(Kind::Down, 200, 0)});
    Settle(0.3);
    ExpectColor(copy->FindChild("face")->GetComponent<Widget>()->color, copied.pressed);
    ExpectColor(faceWidget.color, Color{});
    Frame({At(Kind::Up, 200, 0)});
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(originalClicks, 0);
}

TEST_F(WidgetsTest, WidgetsDoNotDependOnTheOrderTheirNodesPartsWereAddedIn) {
    Node* node = scene.CreateNode("late parts", root);
    auto& button = node->AddComponent<Button>();
    auto& widget = node->AddComponent<Widget>();
    // Red is set after the button was added, so the button cannot have taken its normal colour
    // when it was attached. The check after the release expects red to come back, not the default
    // colour.
    widget.color = Color{1, 0, 0, 1};
    node->AddComponent<BoxCollider2D>();
    Frame({At(Kind::Down, 0, 0)});
    Settle(0.3);
    ExpectColor(widget.color, button.pressed);
    Frame({At(Kind::Up, 0, 0)});
    Settle(0.3);
    ExpectColor(widget.color, Color{1, 0, 0, 1});

    Node* fieldNode = scene.CreateNode("late label", root);
    fieldNode->SetLocalPosition({0, 300, 0});
    auto& field = fieldNode->AddComponent<TextInput>();
    fieldNode->AddComponent<BoxCollider2D>();
    // The label arrives after the field and is never assigned to it, so the field has to find it
    // among its children later than its own creation.
    auto& label = fieldNode->CreateChild("text")->AddComponent<Label>();
    Tap(0, 300);
    ASSERT_TRUE(field.IsFocused());
    field.SetValue("好");
    EXPECT_EQ(label.text(), "好");
}

// --- Toggle ------------------------------------------------------------------------------------------

TEST_F(WidgetsTest, AToggleFlipsOnClickAndShowsItsCheckmarkWhileOn) {
    auto& toggle = Make<Toggle>("sound", {});
    toggle.checkmark = toggle.GetNode().CreateChild("check");
    Journal journal;
    toggle.onChange.Add([&journal](bool on) { journal.push_back(on ? "on" : "off"); });
    // The checkmark was assigned after the toggle was added, and this frame gives the toggle the
    // chance to hide it to match its off value.
    Frame();
    EXPECT_FALSE(toggle.checkmark->ActiveSelf());

    Tap(0, 0);
    EXPECT_TRUE(toggle.value());
    EXPECT_TRUE(toggle.checkmark->ActiveSelf());
    Tap(0, 0);
    EXPECT_FALSE(toggle.value());
    EXPECT_FALSE(toggle.checkmark->ActiveSelf());
    // The false argument silences onChange only; the checkmark must still follow the value.
    toggle.SetValue(true, false);
    EXPECT_TRUE(toggle.checkmark->ActiveSelf());
    EXPECT_EQ(journal, (Journal{"on", "off"})) << "a quiet SetValue raises nothing";
}

TEST_F(WidgetsTest, TogglesOfAGroupKeepExactlyOneOn) {
    Journal journal;
    std::vector<Toggle*> toggles;
    // Only the first element names its type; the braced ones after it are converted to the same
    // pair. `name` is a pointer to a string literal, so the handlers can keep a copy of it beyond
    // the loop.
    for (const auto& [name, x] : {std::pair{"A", -200.f}, {"B", 0.f}, {"C", 200.f}}) {
        auto& toggle = Make<Toggle>(name, {x, 0, 0});
        toggle.group = 1;
        toggle.onChange.Add(
            [&journal, name](bool on) { journal.push_back(std::string(name) + (on ? " on" : " off")); });
        toggles.push_back(&toggle);
    }
    auto& loner = Make<Toggle>("D", {0, 200, 0});
    // On before any group member is tapped, so a group that wrongly reached ungrouped toggles
    // would switch it off.
    loner.SetValue(true, false);

    Tap(-200, 0);
    Tap(0, 0);
    Tap(0, 0);
    // The old member reports off before the new one reports on. The third tap lands on B, which is
    // already on, and adds no entry.
    EXPECT_EQ(journal, (Journal{"A on", "A off", "B on"})) << "clicking the one that is on keeps it on";
    // A quiet change still enforces the group: B goes off although no event is asked for.
    toggles[2]->SetValue(true, false);
    EXPECT_FALSE(toggles[1]->value());
    EXPECT_TRUE(toggles[2]->value());
    EXPECT_TRUE(loner.value()) << "a toggle without a group is left alone";
}

// --- TextInput ---------------------------------------------------------------------------------------

struct TextInputTest : WidgetsTest {
    TextInput* field = nullptr;
    Label* label = nullptr;

    void SetUp() override {
        // The base set-up has to run first, because it resets the input and gives the root its
        // camera before the field is built below it.
        WidgetsTest::SetUp();
        // The field covers -150 to 150 across and -30 to 30 in height, so a tap at (0, 10) is
        // inside it and one at (0, -400) is well outside.
        Node* node = Touchable("name", {0, 0, 0}, {300, 60, 0});
        label = &node->CreateChild("text")->AddComponent<Label>();
        label->width = 300;
        label->height = 60;
        // With left alignment the text grows rightwards from a fixed start, which the caret test
        // relies on when it measures how far the caret moved.
        label->alignment = TextAlignment::Left;
        field = &node->AddComponent<TextInput>();
    }

    // SDL keeps committed text and composition text in different members of the event union, so
    // the type decides which buffer is filled. Text longer than that buffer is cut off.
    static SDL_Event Text(Uint32 type, const char* text) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_TEXTINPUT)
            SDL_strlcpy(event.text.text, text, sizeof event.text.text);
        else
            SDL_strlcpy(event.edit.text, text, sizeof event.edit.text);
        return event;
    }
    // Only the key code is set; the rest of the event is zero, so no modifier is held.
    static SDL_Event Key(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        return event;
    }
};

TEST_F(TextInputTest, AClickFocusesTheFieldAndAPressElsewhereEndsTheFocus) {
    EXPECT_FALSE(TextInput::HandleEvent(Text(SDL_TEXTINPUT, "a"))) << "no field has the focus";
    Tap(0, 0);
    EXPECT_EQ(TextInput::Focused(), field);
    EXPECT_TRUE(SDL_IsTextInputActive());
    Tap(0, 10);
    EXPECT_TRUE(field->IsFocused()) << "pressing the field itself keeps the focus";

    Tap(0, -400);
    EXPECT_EQ(TextInput::Focused(), nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive());

    Tap(0, 0);
    // Focus and SDL text input must both end during deactivation itself, as no frame runs before
    // the checks.
    field->GetNode().SetActive(false);
    EXPECT_EQ(TextInput::Focused(), nullptr) << "a hidden field loses the focus";
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(TextInputTest, TheCompositionShowsInItsColourUntilCommitted) {
    Tap(0, 0);
    EXPECT_TRUE(TextInput::HandleEvent(Text(SDL_TEXTEDITING, "zhong")));
    EXPECT_EQ(field->value(), "");
    // The composition reaches the label inside colour tags but not the value, so code reading
    // value() never sees unfinished input.
    EXPECT_EQ(label->text(), "[4A90E2]zhong[-]");

    EXPECT_TRUE(TextInput::HandleEvent(Text(SDL_TEXTINPUT, "中")));
    EXPECT_EQ(field->value(), "中");
    EXPECT_EQ(field->composition(), "");
    EXPECT_EQ(label->text(), "中");

    SDL_Event extended{};
    extended.type = SDL_TEXTEDITING_EXT;
    extended.editExt.text = SDL_strdup("wen");  // freed by the field, as SDL asks of whoever takes it
    EXPECT_TRUE(TextInput::HandleEvent(extended));
    // plainText() leaves the colour tags out, so the committed character and the composition read
    // as one string.
    EXPECT_EQ(label->plainText(), "中wen");
    // False means the event was not consumed, and the value must stay untouched.
    EXPECT_FALSE(TextInput::HandleEvent(Key(SDLK_BACKSPACE)))
        << "the input method owns Backspace while composing";
    EXPECT_EQ(field->value(), "中");

    TextInput::HandleEvent(Text(SDL_TEXTINPUT, "文"));
    EXPECT_EQ(field->value(), "中文");
}

TEST_F(TextInputTest, BackspaceDeletesOneCodePoint) {
    Tap(0, 0);
    TextInput::HandleEvent(Text(SDL_TEXTINPUT, "a字"));
    EXPECT_TRUE(TextInput::HandleEvent(Key(SDLK_BACKSPACE)));
    EXPECT_EQ(field->value(), "a") << "the whole Chinese character, all three bytes";
    TextInput::HandleEvent(Key(SDLK_BACKSPACE));
    // This second press hits an empty field, which must stay empty.
    TextInput::HandleEvent(Key(SDLK_BACKSPACE));
    EXPECT_EQ(field->value(), "");
    EXPECT_EQ(label->text(), "");
}

TEST_F(TextInputTest, EnterSubmitsTheValueAndEndsTheFocus) {
    for (const SDL_Keycode enter : {SDLK_RETURN, SDLK_KP_ENTER}) {
        Journal submitted;
        // The handler captures the loop's `submitted` by reference, so it is removed at the end of
        // each pass; left subscribed, the next pass would call it with a dangling reference. It
        // also checks that focus is already gone when onSubmit is raised.
        const auto token = field->onSubmit.Add([&](const std::string& value) {
            submitted.push_back(value);
            EXPECT_FALSE(field->IsFocused());
        });
        Tap(0, 0);
        field->SetValue("你好");
        EXPECT_TRUE(TextInput::HandleEvent(Key(enter)));
        EXPECT_EQ(submitted, (Journal{"你好"}));
        EXPECT_FALSE(SDL_IsTextInputActive());
        field->onSubmit.Remove(token);
    }
}

TEST_F(TextInputTest, TheValueKeepsToTheCharacterLimitInCodePoints) {
    field->characterLimit = 3;
    Tap(0, 0);
    TextInput::HandleEvent(Text(SDL_TEXTINPUT, "一二"));
    // Only the part that fits is taken: two code points are in, the limit is 3, so the first of
    // the new pair is kept and the second dropped.
    TextInput::HandleEvent(Text(SDL_TEXTINPUT, "三四"));
    EXPECT_EQ(field->value(), "一二三");
    TextInput::HandleEvent(Text(SDL_TEXTINPUT, "五"));
    EXPECT_EQ(field->value(), "一二三");
    field->SetValue("abcdef");
    EXPECT_EQ(field->value(), "abc");

    // Zero means no limit, not a limit of nothing, since the text typed next is still accepted.
    field->characterLimit = 0;
    field->SetValue("");
    TextInput::HandleEvent(Text(SDL_TEXTINPUT, "a\tb\x7f"));
    EXPECT_EQ(field->value(), "ab") << "control characters are dropped";
}

TEST_F(TextInputTest, TheCaretBlinksAfterTheTextWhileFocused) {
    Tap(0, 0);
    ASSERT_TRUE(field->caret) << "made at the first focus";
    Widget& caret = *field->caret;
    EXPECT_TRUE(caret.Enabled());
    const float emptyX = caret.GetNode().LocalPosition().x;
    // Lands in the hidden half of the blink; the half second after it lands in the visible half
    // again.
    Settle(0.55);
    EXPECT_FALSE(caret.Enabled());
    Settle(0.5);
    EXPECT_TRUE(caret.Enabled());
    Settle(0.3);
    TextInput::HandleEvent(Text(SDL_TEXTINPUT, "中文"));
    // The caret is checked after a scene step, which lets it move to the end of the new text.
    Frame();
    EXPECT_TRUE(caret.Enabled()) << "typing shows the caret at once";
    EXPECT_GT(caret.GetNode().LocalPosition().x, emptyX + 20) << "it follows the text";
    Tap(0, -400);
    EXPECT_FALSE(caret.Enabled());
}

// --- ScrollView --------------------------------------------------------------------------------------

// A 400×400 clip region centred on the origin over `count` rows 100 high, the first one at the top.
struct ScrollViewTest : WidgetsTest {
    Node* view = nullptr;
    Panel* panel = nullptr;
    ScrollView* scroll = nullptr;
    int dragsFinished = 0;

    // Row i sits at 150 - 100·i, so row 0 spans 100 to 200, flush with the region's top. Ten rows
    // are 1000 high in a region of 400, which leaves 600 to scroll. A second call destroys the
    // previous list and restarts the drag count, so a test can build several in a loop.
    void MakeList(int count) {
        if (view) view->Destroy();
        view = scene.CreateNode("list", root);
        panel = &view->AddComponent<Panel>();
        panel->clipping = Panel::Clipping::Clip;
        panel->baseClipRegion = {0, 0, 400, 400};
        scroll = &view->AddComponent<ScrollView>();
        scroll->onDragFinished.Add([this] { ++dragsFinished; });
        for (int i = 0; i < count; ++i)
            Touchable("row " + std::to_string(i), {0, 150.f - 100.f * static_cast<float>(i), 0},
                      {400, 100, 0}, view);
        dragsFinished = 0;
    }
    // Down at `fromY`, then `frames` moves in equal steps to `toY`, still held.
    void Drag(float fromY, float toY, int frames) {
        Frame({At(Kind::Down, 0, fromY)});
        for (int k = 1; k <= frames; ++k) Frame({At(Kind::Move, 0, fromY + (toY - fromY) * k / frames)});
    }
    // The view node itself moves with its rows. A larger value means the content has moved up,
    // showing rows further down the list.
    float Y() const { return view->LocalPosition().y; }
};

TEST_F(ScrollViewTest, DraggingMovesTheContentAndKeepsTheClipRegionOnScreen) {
    MakeList(10);
    const Rect clip = panel->FinalClipRect();
    Node* row = view->FindChild("row 3");
    const float rowY = row->WorldPosition().y;

    Drag(0, 150, 5);
    EXPECT_NEAR(Y(), 150, 1e-3f);
    EXPECT_NEAR(row->WorldPosition().y, rowY + 150, 1e-3f);
    // The clip offset moves opposite to the view by the same amount. If the two drifted apart, the
    // region would travel over the screen with the rows.
    EXPECT_NEAR(panel->clipOffset.y, -150, 1e-3f);
    const Rect moved = panel->FinalClipRect();
    EXPECT_NEAR(moved.x, clip.x, 1e-3f);
    EXPECT_NEAR(moved.y, clip.y, 1e-3f);
    EXPECT_NEAR(moved.height, clip.height, 1e-3f);
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_EQ(dragsFinished, 0);

    Frame({At(Kind::Up, 0, 150)});
    EXPECT_EQ(dragsFinished, 1);
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ScrollViewTest, ContentLetGoPastItsEndsSpringsBackInside) {
    struct Case {
        const char* what;
        int rows;
        float fromY, toY;
        float rest;
    };
    // `rest` is the nearest end of the range. Ten rows pulled down by 250 return to 0. Six rows
    // pushed up by 380 return to 200. Three rows are only 300 high, so there is nothing to scroll
    // and any offset returns to 0.
    const Case cases[] = {
        {"pulled down past the top", 10, 100, -150, 0},
        {"pushed up past the bottom", 6, -190, 190, 200},  // 600 high in a 400 region: 200 to scroll
        {"shorter than the region", 3, -100, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeList(c.rows);
        Drag(c.fromY, c.toY, 10);
        Frame({At(Kind::Up, 0, c.toY)});
        EXPECT_GT(std::abs(Y() - c.rest), 20) << "it was out of bounds";
        EXPECT_TRUE(scroll->IsMoving());
        Settle(1.5);
        EXPECT_FALSE(scroll->IsMoving());
        EXPECT_NEAR(Y(), c.rest, 1e-3f);
        EXPECT_NEAR(panel->clipOffset.y, -c.rest, 1e-3f);
        EXPECT_EQ(dragsFinished, 1);
    }
}

TEST_F(ScrollViewTest, AFlickCoastsOnAndSlowsDownWithinTheBounds) {
    MakeList(10);
    // The pointer moves 50 a frame and is released another 50 further on, so it is still
    // travelling when let go and leaves speed to coast with.
    Drag(-150, 0, 3);
    Frame({At(Kind::Up, 0, 50)});
    const float released = Y();
    Frame();
    const float first = Y() - released;
    EXPECT_GT(first, 5) << "momentum carries it on";
    Settle(0.2);
    const float later = Y();
    Frame();
    // Both differences cover exactly one frame, so they compare speeds directly.
    EXPECT_LT(Y() - later, first) << "and slows down";
    Settle(3);
    EXPECT_FALSE(scroll->IsMoving());
    EXPECT_GT(Y(), released + 20);
    // 600 is the scroll range of ten rows: 1000 high less the 400 of the region.
    EXPECT_LE(Y(), 600 + 1e-3f);
}

TEST_F(ScrollViewTest, ATapInsideClicksButTheEndOfADragDoesNot) {
    MakeList(10);
    Node* row = view->FindChild("row 1");
    int clicks = 0;
    row->AddComponent<Button>().onClick.Add([&clicks] { ++clicks; });

    Tap(0, 50);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dragsFinished, 0) << "a tap drags nothing";
    EXPECT_EQ(Y(), 0);

    // Row 1 is centred at 50, and the drag carries it up by 80 along with the pointer, so the
    // release is again over its centre. Hit testing alone would count that as a click; the drag
    // has to cancel it.
    Drag(50, 130, 4);
    Frame({At(Kind::Up, 0, 130)});
    EXPECT_EQ(clicks, 1) << "released over the row that moved along with the pointer";
    EXPECT_EQ(dragsFinished, 1);
}

TEST_F(ScrollViewTest, ResetPositionAndUpdatePositionFollowTheContent) {
    MakeList(10);
    scroll->MoveRelative({0, 450, 0});
    // Takes effect at once here, because the rows are live and can be measured; no frame runs
    // before the check.
    scroll->ResetPosition();
    EXPECT_NEAR(Y(), 0, 1e-3f);
    EXPECT_NEAR(panel->clipOffset.y, 0, 1e-3f);

    scroll->MoveRelative({0, 550, 0});
    // Hidden rows do not count towards the content height. Hiding the lower five leaves 550 far
    // beyond the new range, and the view needs time to move back to 100.
    for (int i = 5; i < 10; ++i) view->FindChild("row " + std::to_string(i))->SetActive(false);
    scroll->UpdatePosition();  // 500 high now: 100 to scroll
    Settle(1.5);
    EXPECT_NEAR(Y(), 100, 1e-3f);
}

TEST_F(ScrollViewTest, AResetAskedBeforeTheRowsAreLiveTakesEffectOnTheirFirstFrame) {
    MakeList(10);
    scroll->MoveRelative({0, 450, 0});
    // With no row live there is no content to measure, so the reset has to be remembered. The
    // position stays at 450 even after the rows return, until the next frame carries it out.
    for (int i = 0; i < 10; ++i) view->FindChild("row " + std::to_string(i))->SetActive(false);
    scroll->ResetPosition();  // as a page does while it is being shown
    for (int i = 0; i < 10; ++i) view->FindChild("row " + std::to_string(i))->SetActive(true);
    EXPECT_NEAR(Y(), 450, 1e-3f);
    Frame();
    EXPECT_NEAR(Y(), 0, 1e-3f);
    EXPECT_NEAR(panel->clipOffset.y, 0, 1e-3f);
}

TEST_F(ScrollViewTest, ARowScrolledOutOfSightLeavesTheTapToWhatIsDrawnThere) {
    MakeList(10);
    int rowClicks = 0, belowClicks = 0;
    view->FindChild("row 0")->AddComponent<Button>().onClick.Add([&rowClicks] { ++rowClicks; });
    // Spans 210 to 310, above the region's top at 200. At 240 it overlaps the clipped part of row
    // 0; at 180 only the row is there.
    Touchable("title", {0, 260, 1}, {400, 100, 0})->AddComponent<Button>().onClick.Add([&belowClicks] {
        ++belowClicks;
    });
    scroll->MoveRelative({0, 60, 0});  // row 0 now 160–260 high, over the clip region's top at 200

    Tap(0, 240);
    EXPECT_EQ(rowClicks, 0) << "clipped away";
    EXPECT_EQ(belowClicks, 1) << "the node behind it, outside the list, is what the player sees there";
    Tap(0, 180);
    EXPECT_EQ(rowClicks, 1) << "the part of the row still in sight";
}

// --- Anchors -----------------------------------------------------------------------------------------

TEST_F(WidgetsTest, AnAnchorPutsTheEdgesAtTheTargetsEdgesMovedByTheOffsets) {
    Node* frame = scene.CreateNode("Frame", root);
    auto& target = frame->AddComponent<Widget>();
    target.width = 983;
    target.height = 1280;
    Node* scaled = scene.CreateNode("Scaled", frame);
    scaled->SetLocalScale({2, 2, 1});
    Node* node = scene.CreateNode("Blue", scaled);
    // A position the anchoring has to replace. With the pivot at the top, it names the middle of
    // the top edge, so placing the rectangle must take the pivot into account.
    node->SetLocalPosition({10, 640, 0});
    auto& blue = node->AddComponent<Widget>();
    blue.pivot = Pivot::Top;

    // The target's edges are at ±491.5 and ±640 in world units. Only the bottom is moved, from
    // -640 to -1344, which makes the result 1984 high. The rectangle is read straight away, so
    // AnchorTo must apply it without waiting for a frame.
    blue.AnchorTo(target, {.left = 0, .bottom = -704, .right = 0, .top = 0});
    const Rect rect = blue.WorldRect();
    EXPECT_NEAR(rect.x, -491.5f, 1e-3);
    EXPECT_NEAR(rect.width, 983, 1e-3);
    EXPECT_NEAR(rect.y, -640 - 704, 1e-3);
    EXPECT_NEAR(rect.y + rect.height, 640, 1e-3);
    EXPECT_NEAR(blue.width, 983 / 2.0f, 1e-3) << "local units under a doubled parent";
}

}  // namespace
}  // namespace engine
