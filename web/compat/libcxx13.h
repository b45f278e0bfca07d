// What the game uses of C++20 that libc++ 13 (emscripten 3.1.6's) lacks: floating-point from_chars, the
// std::ranges algorithms and <=> on vectors. Forced into every file of the browser build
// (-include), so nothing else changes; a newer libc++ turns the shims off.
#pragma once

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <compare>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace std {

// Over strtod, with from_chars' rules: no leading space, no '+', the C locale's decimal point.
template <class Float, class = enable_if_t<is_floating_point_v<Float>>>
from_chars_result from_chars(const char* first, const char* last, Float& value) {
    // strtold would skip these blanks and take a '+', where from_chars must report no match.
    // Testing for an empty range first also keeps *first from being read past the end.
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
        return {first, errc::invalid_argument};
    // strtold reads up to a null, which the caller's range need not have, so it works on a
    // terminated copy.
    const string text(first, last);
    char* stop = nullptr;
    // strtold leaves errno alone when it succeeds, so an ERANGE from an earlier call would
    // otherwise be taken for this one's.
    errno = 0;
    const long double parsed = strtold(text.c_str(), &stop);
    if (stop == text.c_str()) return {first, errc::invalid_argument};
    // The stop position is in the copy, so its offset is carried over to the caller's buffer: for
    // "1.5abc" it is 3, and the result points at the 'a'.
    const char* end = first + (stop - text.c_str());
    // `value` is not written on this path, while the returned pointer still passes over the
    // number's characters.
    if (errno == ERANGE) return {end, errc::result_out_of_range};
    value = static_cast<Float>(parsed);
    return {end, errc{}};
}

// Lexicographic order: the first pair of elements that differ decides, and with none the shorter
// vector comes first, so {1, 2} is less than {1, 2, 3} and {1, 3} is greater than both. The result
// has the comparison category of the elements.
template <class T, class Allocator>
auto operator<=>(const vector<T, Allocator>& a, const vector<T, Allocator>& b) {
    using Order = decltype(declval<const T&>() <=> declval<const T&>());
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i)
        if (const auto order = a[i] <=> b[i]; order != 0) return Order(order);
    // Sizes compare as strong_ordering; the conversion gives both returns the one type that `auto`
    // needs, for instance partial_ordering for a vector of doubles.
    return Order(a.size() <=> b.size());
}

namespace ranges {
namespace shim {
// The default projection: hands back the reference it was given, so an element is not copied on
// its way to the predicate.
struct Identity {
    template <class T>
    constexpr T&& operator()(T&& value) const noexcept {
        return std::forward<T>(value);
    }
};
// The default order; the two sides may differ in type as long as `<` takes them.
struct Less {
    template <class A, class B>
    constexpr bool operator()(const A& a, const B& b) const {
        return a < b;
    }
};
// Joins projection and predicate into the one callable the std algorithms take. It holds both by
// reference, so it must not outlive the caller's parameters; the wrappers below use it up within
// their own call. std::invoke lets a projection be a pointer to member as well as a function.
template <class Predicate, class Projection>
auto Projected(Predicate& predicate, Projection& projection) {
    return [&](auto&& item) { return std::invoke(predicate, std::invoke(projection, item)); };
}
}  // namespace shim

// False for an empty range, where all_of and none_of are true.
template <class Range, class Predicate, class Projection = shim::Identity>
bool any_of(Range&& range, Predicate predicate, Projection projection = {}) {
    return std::any_of(std::begin(range), std::end(range), shim::Projected(predicate, projection));
}
template <class Range, class Predicate, class Projection = shim::Identity>
bool all_of(Range&& range, Predicate predicate, Projection projection = {}) {
    return std::all_of(std::begin(range), std::end(range), shim::Projected(predicate, projection));
}
template <class Range, class Predicate, class Projection = shim::Identity>
bool none_of(Range&& range, Predicate predicate, Projection projection = {}) {
    return std::none_of(std::begin(range), std::end(range), shim::Projected(predicate, projection));
}
template <class Range, class Predicate, class Projection = shim::Identity>
auto count_if(Range&& range, Predicate predicate, Projection projection = {}) {
    return std::count_if(std::begin(range), std::end(range), shim::Projected(predicate, projection));
}
template <class Range, class Value, class Projection = shim::Identity>
auto count(Range&& range, const Value& value, Projection projection = {}) {
    return std::count_if(std::begin(range), std::end(range),
                         [&](auto&& item) { return std::invoke(projection, item) == value; });
}
// Returns the end iterator when nothing matches. The iterator points into `range`, so the
// container has to outlive it; a temporary one would leave it dangling.
template <class Range, class Value, class Projection = shim::Identity>
auto find(Range&& range, const Value& value, Projection projection = {}) {
    return std::find_if(std::begin(range), std::end(range),
                        [&](auto&& item) { return std::invoke(projection, item) == value; });
}
template <class Range, class Predicate, class Projection = shim::Identity>
auto find_if(Range&& range, Predicate predicate, Projection projection = {}) {
    return std::find_if(std::begin(range), std::end(range), shim::Projected(predicate, projection));
}
// The projection feeds only the test; whole elements are copied. The result is the output iterator
// alone, and `output` needs room for the matches or must be an inserter.
template <class Range, class Output, class Predicate, class Projection = shim::Identity>
auto copy_if(Range&& range, Output output, Predicate predicate, Projection projection = {}) {
    return std::copy_if(std::begin(range), std::end(range), output, shim::Projected(predicate, projection));
}
template <class Range, class Output>
auto move(Range&& range, Output output) {
    // With three arguments this is the algorithm from <algorithm>, not the cast of the same name.
    // The source keeps its size, with moved-from elements.
    return std::move(std::begin(range), std::end(range), output);
}
template <class Range, class Value>
void fill(Range&& range, const Value& value) {
    std::fill(std::begin(range), std::end(range), value);
}
// The first of several equal smallest elements, or the end iterator for an empty range, so test it
// before dereferencing.
template <class Range, class Compare = shim::Less, class Projection = shim::Identity>
auto min_element(Range&& range, Compare compare = {}, Projection projection = {}) {
    return std::min_element(std::begin(range), std::end(range), [&](auto&& a, auto&& b) {
        return std::invoke(compare, std::invoke(projection, a), std::invoke(projection, b));
    });
}
template <class Range, class Compare = shim::Less, class Projection = shim::Identity>
auto max_element(Range&& range, Compare compare = {}, Projection projection = {}) {
    return std::max_element(std::begin(range), std::end(range), [&](auto&& a, auto&& b) {
        return std::invoke(compare, std::invoke(projection, a), std::invoke(projection, b));
    });
}
// Needs random-access iterators and does not keep the order of elements that compare equal.
// `compare` sees projected values, while the elements themselves are what gets moved.
template <class Range, class Compare = shim::Less, class Projection = shim::Identity>
void sort(Range&& range, Compare compare = {}, Projection projection = {}) {
    std::sort(std::begin(range), std::end(range), [&](auto&& a, auto&& b) {
        return std::invoke(compare, std::invoke(projection, a), std::invoke(projection, b));
    });
}
}  // namespace ranges
}  // namespace std

#endif
