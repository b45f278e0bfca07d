#pragma once
// CompletePageTemplate: the completion page, the award toast and the cover transition, built from code.

#include "engine/scene/Node.h"

struct CompletePageTemplate {
    // Registers the page template "CompletePage".
    static void Register();
    // The gain toast, a node "Award" near the top of the screen below `parent`, drawn above the cover.
    static void BuildAward(engine::Node& parent);
    // The cover, a full-screen clipped panel "TransitionEffect" below `parent`, drawn above every page.
    static void BuildTransition(engine::Node& parent);
};
