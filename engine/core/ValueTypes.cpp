// Text forms and arithmetic of the small value types.
#include "engine/core/Color.h"
#include "engine/core/Range.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"

#include <algorithm>
#include <iomanip>

namespace Weft
{

namespace
{
// Takes c only if it is the next non-blank character and otherwise leaves it unread, which is what
// makes brackets optional.
void takeIf(std::istream& in, char c)
{
    in >> std::ws;
    if (in.peek() == c)
    {
        in.get();
        in >> std::ws;
    }
}

// One character, whatever it is, blanks before it skipped.
void takeSeparator(std::istream& in)
{
    in >> std::ws;
    in.get();
}

// N comes from the array and sets how many numbers are read. A blank alone does not separate them:
// "12 34" gives 12, then the 3 is taken as separator and 4 is read.
template <class T, size_t N>
void readNumbers(std::istream& in, T (&values)[N])
{
    takeIf(in, '(');
    in >> values[0];
    for (size_t i = 1; i < N; ++i)
    {
        takeSeparator(in);
        in >> values[i];
    }
    takeIf(in, ')');
}
} // namespace

std::istream& operator>>(std::istream& in, Vector2<float>& v)
{
    // Seeded with the current components, so a stream that has already failed on entry leaves v as
    // it was.
    float values[2] = {v.x, v.y};
    readNumbers(in, values);
    v.x = values[0];
    v.y = values[1];
    return in;
}

std::ostream& operator<<(std::ostream& out, const Vector2<float>& v)
{
    return out << '(' << v.x << ',' << v.y << ')';
}

std::istream& operator>>(std::istream& in, Rectangle<float>& r)
{
    float values[4] = {r.minX, r.minY, r.maxX, r.maxY};
    readNumbers(in, values);
    r = Rectangle<float>(values[0], values[1], values[2], values[3]);
    return in;
}

std::istream& operator>>(std::istream& in, Rectangle<int>& r)
{
    int values[4] = {r.minX, r.minY, r.maxX, r.maxY};
    readNumbers(in, values);
    r = Rectangle<int>(values[0], values[1], values[2], values[3]);
    return in;
}

std::ostream& operator<<(std::ostream& out, const Rectangle<float>& r)
{
    return out << '(' << r.minX << ',' << r.minY << ',' << r.maxX << ',' << r.maxY << ')';
}

namespace
{
// Unlike in readNumbers, the opening bracket is required, because one character is dropped
// unchecked: "1,2]" would lose its 1.
template <class T>
std::istream& readRange(std::istream& in, Range<T>& r)
{
    takeSeparator(in); // opening bracket
    in >> r.min;
    // get() skips no blanks: in "[1 ,2]" it takes the blank, and reading a float max then fails on
    // the comma.
    in.get(); // separator
    in >> r.max;
    in.get(); // closing bracket
    return in;
}
} // namespace

std::istream& operator>>(std::istream& in, Range<float>& r)
{
    return readRange(in, r);
}

// Each Vector2 handles its own optional brackets, so "[(1,2),(3,4)]" and "[1,2,3,4]" give the same
// range.
std::istream& operator>>(std::istream& in, Range<Vector2<float>>& r)
{
    return readRange(in, r);
}

std::ostream& operator<<(std::ostream& out, const Range<float>& r)
{
    return out << '[' << r.min << ',' << r.max << ']';
}

std::ostream& operator<<(std::ostream& out, const Range<Vector2<float>>& r)
{
    return out << '[' << r.min << ',' << r.max << ']';
}

const Color Color::White(0xffffffffu);
// Only the top byte tells Black from Transparent.
const Color Color::Black(0xff000000u);
const Color Color::Transparent(0u);

namespace
{
uint32_t channel(uint32_t value, int shift)
{
    return (value >> shift) & 0xff;
}

// Clamp in float before converting: negative or huge products must not reach an unsigned cast.
uint32_t toChannel(double v)
{
    // Written as a negated test so that NaN, which fails every ordered comparison, also gives 0.
    if (!(v > 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    // Truncates: 127.5 becomes 127.
    return uint32_t(v);
}

// Applies op to each of the four bytes, the top one included. op must return at most 255, or its
// extra bits would spill into the next channel.
template <class Op>
Color perChannel(uint32_t a, uint32_t b, Op op)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= op(channel(a, shift), channel(b, shift)) << shift;
    return Color(result);
}
} // namespace

// t is not limited to 0..1. Halfway from 0 to 255 gives 127; channels 100 and 200 with t = 2 pass
// 255 and are clamped by toChannel.
Color Color::lerp(Color other, float t) const
{
    return perChannel(value, other.value, [t](uint32_t a, uint32_t b) {
        const float fa = a / 255.0f;
        const float fb = b / 255.0f;
        const float mixed = fa + (fb - fa) * t;
        return toChannel(double(mixed) * 255.0);
    });
}

Color Color::operator*(Color other) const
{
    // Modulating with white gives the other colour exactly (a channel times 255 / 255 is 1.0f
    // times itself): the common case of drawing, worked out without the arithmetic.
    if (other.value == 0xFFFFFFFFu)
        return *this;
    if (value == 0xFFFFFFFFu)
        return other;
    return perChannel(value, other.value, [](uint32_t a, uint32_t b) {
        // Channels multiply as fractions of 255: 128 by 128 gives 64.25, stored as 64.
        const float product = (b / 255.0f) * (a / 255.0f);
        return toChannel(double(product) * 255.0);
    });
}

Color Color::operator+(Color other) const
{
    // The sum is held in 32 bits, so 200 + 100 reaches min as 300 and cannot carry into the
    // neighbouring channel.
    return perChannel(value, other.value, [](uint32_t a, uint32_t b) { return std::min<uint32_t>(255, a + b); });
}

Color Color::operator-(Color other) const
{
    // Compared first because unsigned subtraction would wrap below zero. The top byte is
    // subtracted too: White - Black is 0x00ffffff.
    return perChannel(value, other.value, [](uint32_t a, uint32_t b) { return a > b ? a - b : 0u; });
}

Color Color::operator*(float s) const
{
    // The second operand is a dummy; s scales the top byte as well.
    return perChannel(value, 0, [s](uint32_t a, uint32_t) { return toChannel(double(float(a) * s)); });
}

std::istream& operator>>(std::istream& in, Color& c)
{
    in >> std::ws;
    // Both prefix characters are dropped unchecked, so text without "0x" loses its first two
    // digits.
    in.get();
    in.get(); // the "0x" prefix
    // A failed read leaves c unchanged. The stream ends up in decimal mode either way, whatever
    // its base was before.
    unsigned long v = 0;
    if (in >> std::hex >> v)
        c.value = uint32_t(v);
    in >> std::dec;
    return in;
}

std::ostream& operator<<(std::ostream& out, Color c)
{
    // Base and fill persist on a stream, so both are saved and restored; the width resets itself
    // after one output.
    const std::ios::fmtflags flags = out.flags();
    const char fill = out.fill();
    out << "0x" << std::hex << std::setw(8) << std::setfill('0') << c.value;
    out.flags(flags);
    out.fill(fill);
    return out;
}

} // namespace Weft
