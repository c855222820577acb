// The readers that work without a stream must store exactly what the stream readers store.
#include "engine/core/Color.h"
#include "engine/core/NumberText.h"
#include "engine/core/Range.h"
#include "engine/core/Rectangle.h"
#include "engine/core/TextForms.h"
#include "engine/core/Vector2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

using namespace Weft;

namespace
{

// Texts that exercise every rule of the extraction: blanks, signs, leading zeros, prefixes,
// decimal points and exponents in every unfinished state, overflow, trailing characters.
const char* const kNumberTexts[] = {
    "", "   ", "\t\n 42 ", "12", "12abc", " -7", "+5", "-", "+", "x", "0x1f", "0X1F", "007", "-0", "00000",
    "0.", "1e5", "1E5", "1e", "1e+", "1e-", "1e+5x", "1.5e-3", ".5", ".", "-.5", "3.", "1.2.3", "e5", "0e0",
    "1e999", "-1e999", "1e-50", "1e-400", "nan", "inf", "-inf", "0x", "1,5", "3.14159265358979323846",
    "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295", "4294967296", "-1",
    "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
    "18446744073709551615", "18446744073709551616", "99999999999999999999999", "32767", "32768", "-32769",
    "65535", "65536", "\xd9\xa3", "5\xd9\xa3", "1\0" "2", "0.1", "340282350000000000000000000000000000000",
    "340282360000000000000000000000000000000", "4.9e-324", "2e-45",
};

template <class T>
T viaStream(const std::string& text, T start)
{
    std::istringstream in(text);
    in >> start;
    return start;
}

std::string bytesOf(const void* p, size_t n)
{
    std::ostringstream out;
    out << std::hex;
    for (size_t i = 0; i < n; ++i)
        out << (i ? " " : "") << int(static_cast<const unsigned char*>(p)[i]);
    return out.str();
}

// Bit for bit: a 0 of the wrong sign is a difference too.
template <class T>
::testing::AssertionResult sameBits(const T& a, const T& b)
{
    if (std::memcmp(&a, &b, sizeof(T)) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << bytesOf(&a, sizeof(T)) << " versus the stream's "
                                         << bytesOf(&b, sizeof(T));
}

template <class T>
void expectNumbersAsTheStream()
{
    for (const char* text : kNumberTexts)
    {
        const std::string s(text);
        T value = T(77);
        readValue(s, value);
        EXPECT_TRUE(sameBits(value, viaStream<T>(s, T(77)))) << '"' << s << "\" as " << typeid(T).name();
    }
}

TEST(NumberText, EveryNumberTypeReadsAsTheStreamReadsIt)
{
    expectNumbersAsTheStream<short>();
    expectNumbersAsTheStream<unsigned short>();
    expectNumbersAsTheStream<int>();
    expectNumbersAsTheStream<unsigned int>();
    expectNumbersAsTheStream<long>();
    expectNumbersAsTheStream<unsigned long>();
    expectNumbersAsTheStream<long long>();
    expectNumbersAsTheStream<unsigned long long>();
    expectNumbersAsTheStream<float>();
    expectNumbersAsTheStream<double>();
}

TEST(NumberText, FlagsReadAsTheFlagReaderReadsThem)
{
    for (const char* text : {"true", "TRUE", "tRuE", "1", "0", "false", "truex", "true1", " true", "", "10", "t",
                             "yes", "\xd9\xa3", "TRUEFALSE"})
    {
        bool fast = false;
        readValue(std::string(text), fast);
        for (bool start : {false, true})
        {
            bool streamed = start;
            std::istringstream in(text);
            Weft::operator>>(in, streamed);
            EXPECT_EQ(fast, streamed) << '"' << text << '"';
        }
    }
}

// Texts for the bracketed forms: separators of any kind, missing parts, failed numbers midway.
const char* const kValueTexts[] = {
    "(3,4)", "3,4", "(3;4)", " ( 3 , 4 ) ", "(3 4)", "(3", "(", "()", "(3,)", "3", "x", "", "   ", "(1e5,-2.5)",
    "(3,4) trailing", "(1,2,3,4)", "1 2 3 4", "(1, 2;3 ,4)", "0,0,1024,768", "(1,2,3", "(1,,2,3,4)", "(a,b)",
    "(-0,-0)", "(1e999,2)", "(2147483648,1,2,3)", "(.5,.)", "((1,2))", "1,2,3,4,5", "(1\t,\t2)",
};

template <class T>
void expectValuesAsTheStream(const T& start)
{
    for (const char* text : kValueTexts)
    {
        T fast = start;
        readValue(std::string(text), fast);
        EXPECT_TRUE(sameBits(fast, viaStream<T>(text, start))) << '"' << text << '"';
    }
}

TEST(NumberText, VectorsAndRectanglesReadAsTheStreamReadsThem)
{
    expectValuesAsTheStream(Vector2f(9, 9));
    expectValuesAsTheStream(Rectanglef(5, 6, 7, 8));
    expectValuesAsTheStream(Rectangle<int>(5, 6, 7, 8));
}

TEST(NumberText, ColoursReadAsTheStreamReadsThem)
{
    for (const char* text : {"0xff204060", "0xFF204060", " 0xff204060", "0x", "", "  ", "0xzz", "ff204060",
                             "0x0x12", "0x-1", "0x+1f", "0x123456789", "0xffffffffffffffffff", "0x 12", "0x00000000",
                             "x", "0xg1", "0x1f.5", "0x000000000000000000000001"})
    {
        const Color start(0x12345678u);
        Color fast = start;
        readValue(std::string(text), fast);
        EXPECT_EQ(fast.value, viaStream<Color>(text, start).value) << '"' << text << '"';
    }
}

// Conversions that still use a stream take one that is as new: a failed conversion before
// leaves nothing behind, and a conversion nested in another gets its own.
TEST(NumberText, PooledStreamsStartFresh)
{
    Range<float> range(7, 7);
    readValue(std::string("x"), range); // fails midway
    readValue(std::string("[1,2]"), range);
    EXPECT_EQ(Range<float>(1, 2), range);

    std::vector<std::vector<std::string>> nested;
    readValue(std::string("[a|b]"), nested);
    ASSERT_EQ(2u, nested.size());
    EXPECT_TRUE(nested[0].empty()); // "a" has no "[": an empty list
}

} // namespace
