#pragma once
// Element animations: how one element of a page plays out when the page leaves and in when it arrives.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

// Two floats: a widget's width and height, or a design position.
struct Float2 {
    float x = 0;
    float y = 0;
};

// The page's animation group (MyPageAnimateGroup) orders elements by `index`, sets their `delay` and
// plays them; index -1 leaves an element out. Init records the target's first transform and widget size
// once; overrides may recompute layout on every call.
class BaseAnimation : public engine::Component {
public:
    using Callback = std::function<void()>;

    engine::Ref<engine::Node> tweenTarget;  // the own node when empty
    int index = 0;
    float duration = 0.1f;  // seconds
    engine::Ref<BaseAnimation> sameDelayAnimation;
    float delay = 0;  // seconds, set by the group
    engine::Vec3 initScale;
    engine::Vec3 initPosition;
    engine::Vec3 initRotation;  // Euler degrees
    Float2 localSize;
    bool isInit = false;
    static inline int screen_height = 0;

    // The target widget's current width and height; (0, 0) without a widget.
    Float2 Size() const;
    // The UI root's active height, read once per process.
    static int ScreenHeight();
    static float ScreenWidth();

    virtual void Init();
    // The base versions complete at once.
    virtual void PlayOut(Callback callback);
    virtual void PlayIn(Callback callback);

protected:
    engine::Node& Target() const { return tweenTarget ? *tweenTarget : GetNode(); }
};

// Slides sideways by its own width; anchored to its side of the screen and to the top on every Init.
class SlideAnimation : public BaseAnimation {
public:
    bool is_left = true;
    Float2 noAnchorPosition;

    void Init() override;
    void PlayOut(Callback callback) override;
    void PlayIn(Callback callback) override;

private:
    engine::Vec3 ShiftedPosition() const;
};

class ScaleAnimation : public BaseAnimation {
public:
    void PlayOut(Callback callback) override;
    void PlayIn(Callback callback) override;
};

// Folds about the horizontal axis.
class CrushHAnimation : public BaseAnimation {
public:
    void PlayOut(Callback callback) override;
    void PlayIn(Callback callback) override;

private:
    engine::Vec3 FoldedEuler() const;
};

// Drops to just below the bottom of the UI. The target needs a widget for its height.
class DropAnimation : public BaseAnimation {
public:
    void PlayOut(Callback callback) override;
    void PlayIn(Callback callback) override;

private:
    engine::Vec3 DroppedPosition() const;
};

// Numbers its children's animations from its own index on every Init, so the rows of a list play one
// after another; with a clipping panel on its node only the rows inside the visible window are numbered.
class ContainerAnimation : public BaseAnimation {
public:
    void Init() override;
};
