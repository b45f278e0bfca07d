#pragma once
// Fireworks: the found-word firework, a node template of particle effects registered by name.

#include <string_view>

namespace engine {

class Node;

// A short burst (about 1.2 s) of gold, white, teal and a little coral trails that fly out, slow down and
// fall, over a quick white flash. Built at a scale where one local unit is 200 design units: the round
// places copies with the node scale 200. Copies play as soon as they are live and switch themselves off
// when done; the node stays for whoever made it to destroy.
struct Fireworks {
    static constexpr std::string_view kTemplateName = "Particles/CFX_Firework_Trails_Gravity";

    // Registers the template with the TemplateLibrary: once at start-up (and again in tests after
    // TemplateLibrary::ResetForTests).
    static void Register();
    // Puts the effects on `root`; what the library runs the first time the template is loaded.
    static void Build(Node& root);
};

}  // namespace engine
