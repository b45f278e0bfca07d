/*
 * Checks UTF-8 decoding, encoding and counting against tables of texts and their code points, in
 * both directions for well-formed text and by decoding for malformed bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/Utf8.h"

using namespace engine;

TEST(Utf8, RoundTripsAndCountsCodePoints) {
    const struct {
        std::string text;
        std::u32string codePoints;
    } rows[] = {
        {"", U""},
        {"abc", U"abc"},
        {"一马当先", U"一马当先"},
        {"é 字 😀", U"é 字 😀"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(utf8::Decode(row.text), row.codePoints);
        EXPECT_EQ(utf8::Encode(row.codePoints), row.text);
        EXPECT_EQ(utf8::Length(row.text), row.codePoints.size());
    }
}

TEST(Utf8, MalformedBytesBecomeOneReplacementEach) {
    // Each malformed byte counts by itself: E4 B8 lacks its third byte and gives two replacements,
    // and the encoded surrogate ED A0 80 gives three.
    const struct {
        std::string text;
        std::u32string codePoints;
    } rows[] = {
        {"\xE4\xB8", U"\uFFFD\uFFFD"},  // truncated
        {"a\xFF"
         "b",
         U"a\uFFFDb"},                            // never a lead byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong "/"
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const auto& row : rows) {
        EXPECT_EQ(utf8::Decode(row.text), row.codePoints);
        // Length has to agree with Decode on malformed text too.
        EXPECT_EQ(utf8::Length(row.text), row.codePoints.size());
    }
}
