#pragma once
// Page command and transition enumerations, with the values that scenes and buttons store.

#include <cstdint>

enum class CmdType : std::int32_t {
    SwitchTo = 0,
    SwitchBack = 1,
    PopUp = 2,
    PopDown = 3,
    SlideIn = 4,
    SlideOut = 5,
    SwitchToAnimate = 6,
    SwitchBackAnimate = 7,
    ShowUp = 8,
    ShowDown = 9,
};

// Auto is acted on by no performer: a page set to it does not move.
enum class SwitchTransitionType : std::int32_t {
    Auto = 0,
    None = 1,
    SlideInRight = 2,
    SlideOutRight = 3,
    SlideInDown = 4,
    SlideOutDown = 5,
};

enum class PopupTransitionType : std::int32_t {
    Auto = 0,
    None = 1,
    ScaleIn = 2,
    ScaleOut = 3,
};

enum class SwitcherAnimateType : std::int32_t {
    None = 0,
    Animate = 1,
};

enum class SwitcherAnimateDir : std::int32_t {
    In = 0,
    Out = 1,
};
