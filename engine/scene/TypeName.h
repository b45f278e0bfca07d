#pragma once
// TypeName<T>(): the unqualified name of a type, as the game shows it (node names, log lines).

#include <string_view>

namespace engine {

template <class T>
constexpr std::string_view TypeName() {
    // The compiler spells T inside the signature: "... TypeName() [with T = ns::Name; ...]".
    std::string_view signature = __PRETTY_FUNCTION__;
    const auto start = signature.find("T = ") + 4;
    auto name = signature.substr(start, signature.find_first_of(";]", start) - start);
    const auto lastScope = name.rfind("::", name.find('<'));
    if (lastScope != std::string_view::npos) name.remove_prefix(lastScope + 2);
    return name;
}

}  // namespace engine
