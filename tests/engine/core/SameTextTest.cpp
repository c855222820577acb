/*
 * Compares a string equality function with the answer known from how each pair of strings was
 * built.
 */
#include "engine/core/SameText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Every length up to past the longest fast case, a difference at every position.
TEST(SameText, AgreesWithStringEqualityAtEveryLengthAndPosition)
{
    for (size_t n = 0; n <= 40; ++n)
    {
        std::string a;
        for (size_t i = 0; i < n; ++i)
            a += char('a' + i % 26);
        EXPECT_TRUE(Weft::sameText(a, std::string(a))) << n;
        EXPECT_FALSE(Weft::sameText(a, a + "x")) << n;
        for (size_t i = 0; i < n; ++i)
        {
            std::string b = a;
            // Flipping this bit changes the case of a letter, so a comparison that ignored case
            // would fail.
            b[i] = char(b[i] ^ 0x20);
            EXPECT_FALSE(Weft::sameText(a, b)) << n << " at " << i;
        }
    }
    // The explicit length keeps the zero byte and the text after it.
    const std::string withZero("ab\0cd", 5);
    EXPECT_FALSE(Weft::sameText(withZero, std::string("ab\0ce", 5)));
    EXPECT_TRUE(Weft::sameText(withZero, std::string("ab\0cd", 5)));
}

} // namespace
