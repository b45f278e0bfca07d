/*
 * Turns slash-joined names into a node of the scene and a node back into such a path. Find hands
 * the work to Descend, which matches one step among the siblings below a parent and calls itself
 * for the rest, going on to a longer name when the shorter one fails. Of climbs the parent links
 * and writes the names from the top down. Both go through SiblingCount and SiblingAt, where a null
 * parent stands for the top of the scene, so they count namesakes in the same order.
 */
#include "engine/automation/NodePath.h"

#include <charconv>
#include <vector>

namespace engine {
namespace {

struct Step {
    std::string_view name;
    std::size_t index = 0;
};

// "Word[3]" is Word number 3; a name whose brackets hold no plain number is taken as it is.
Step ParseStep(std::string_view text) {
    if (!text.ends_with(']')) return {text};
    const std::size_t open = text.rfind('[');
    // Refuses "[3]" without a name and empty brackets: in "W[]" open is 1, and 1 + 2 exceeds the
    // last position, 2.
    if (open == std::string_view::npos || open == 0 || open + 2 > text.size() - 1) return {text};
    std::size_t index = 0;
    const char* first = text.data() + open + 1;
    const char* last = text.data() + text.size() - 1;
    const auto [ptr, ec] = std::from_chars(first, last, index);
    // The digits must fill the brackets, so "Word[3a]" and "Word[-1]" stay literal names.
    if (ec != std::errc() || ptr != last) return {text};
    return {text.substr(0, open), index};
}

std::size_t SiblingCount(const Scene& scene, const Node* parent) {
    return parent ? parent->ChildCount() : scene.TopLevelCount();
}

Node* SiblingAt(const Scene& scene, const Node* parent, std::size_t i) {
    return parent ? parent->GetChild(i) : scene.TopLevelAt(i);
}

// The node that path[start…] names below `parent` (nullptr: the top of the scene). A name may hold "/"
// itself (copies of templates are named after them): a step that leads nowhere is tried again joined with
// the steps after it. The error is that of the first way tried.
Node* Descend(const Scene& scene, const Node* parent, std::string_view path, std::size_t start,
              std::string& error) {
    const std::string where =
        parent ? "below \"" + std::string(path.substr(0, start - 1)) + "\"" : "at the top";
    // Catches a leading, doubled or trailing slash: in "A//B" the step after "A" starts at 2,
    // where the next slash stands.
    if (std::min(path.find('/', start), path.size()) == start) {
        error = "an empty name " + where + " in \"" + std::string(path) + "\"";
        return nullptr;
    }
    std::string firstError;
    // For "Particles/Burst/Dot" the candidates are "Particles", "Particles/Burst", then the whole
    // path.
    for (std::size_t end = path.find('/', start);; end = path.find('/', end + 1)) {
        const std::size_t stop = std::min(end, path.size());
        const Step step = ParseStep(path.substr(start, stop - start));
        Node* found = nullptr;
        std::size_t seen = 0;
        for (std::size_t i = 0, count = SiblingCount(scene, parent); i < count && !found; ++i) {
            Node* sibling = SiblingAt(scene, parent, i);
            // seen goes up on matching names alone, so it numbers the namesakes passed; on a miss
            // it holds their total for the message.
            if (sibling->Name() == step.name && seen++ == step.index) found = sibling;
        }
        std::string attempt;
        if (!found) {
            attempt = seen == 0 ? "no node \"" + std::string(step.name) + "\" " + where
                                : "only " + std::to_string(seen) + " nodes \"" + std::string(step.name) +
                                      "\" " + where + ", so no [" + std::to_string(step.index) + "]";
        } else if (stop == path.size()) {
            return found;
        } else if (Node* node = Descend(scene, found, path, stop + 1, attempt)) {
            return node;
        }
        if (firstError.empty()) firstError = attempt;
        if (end == std::string_view::npos) break;
    }
    error = firstError;
    return nullptr;
}

}  // namespace

Node* NodePath::Find(const Scene& scene, std::string_view path, std::string& error) {
    if (path.empty()) {
        error = "the path is empty";
        return nullptr;
    }
    return Descend(scene, nullptr, path, 0, error);
}

std::string NodePath::Of(const Node& node) {
    std::vector<const Node*> chain;
    for (const Node* n = &node; n; n = n->Parent()) chain.push_back(n);
    std::string path;
    const Scene& scene = node.GetScene();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Node* parent = (*it)->Parent();
        std::size_t namesakes = 0, index = 0;
        for (std::size_t i = 0, count = SiblingCount(scene, parent); i < count; ++i) {
            const Node* sibling = SiblingAt(scene, parent, i);
            // Taken before the count goes up, so the third of three namesakes gets 2. The loop
            // still runs on, as a later namesake also makes the brackets necessary.
            if (sibling == *it) index = namesakes;
            if (sibling->Name() == (*it)->Name()) ++namesakes;
        }
        if (!path.empty()) path += '/';
        path += (*it)->Name();
        if (namesakes > 1) path += "[" + std::to_string(index) + "]";
    }
    return path;
}

}  // namespace engine
