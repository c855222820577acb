#include "engine/core/NumberText.h"

#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <strings.h>
#include <type_traits>

namespace Weft
{

namespace
{

const int kEnd = -1;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of c as a digit of base 10 or 16 (either case), or -1.
int digitValue(char c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

locale_t classicLocale()
{
    static const locale_t s_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return s_locale;
}

float convertFloat(const char* text, char** end, float*)
{
    return strtof_l(text, end, classicLocale());
}

double convertFloat(const char* text, char** end, double*)
{
    return strtod_l(text, end, classicLocale());
}

// A string stream over a text, reduced to what the readers use: the position and the end-of-text
// and failure flags, with the stream's rules for each operation.
class TextCursor
{
public:
    explicit TextCursor(const std::string& text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    bool failed() const { return m_fail; }

    // std::ws
    void skipBlanks()
    {
        if (!good())
        {
            m_fail = true;
            return;
        }
        while (m_p != m_end && isBlank(*m_p))
            ++m_p;
        if (m_p == m_end)
            m_eof = true;
    }

    int peek()
    {
        if (!good())
        {
            m_fail = true;
            return kEnd;
        }
        if (m_p == m_end)
        {
            m_eof = true;
            return kEnd;
        }
        return static_cast<unsigned char>(*m_p);
    }

    int get()
    {
        if (!good() || m_p == m_end)
        {
            m_eof = m_eof || m_p == m_end;
            m_fail = true;
            return kEnd;
        }
        return static_cast<unsigned char>(*m_p++);
    }

    // operator>> of float and double.
    template <class T>
    void extractFloat(T& value)
    {
        if (!startFormatted())
            return;
        const std::string taken = takeFloatCharacters();
        char* end = nullptr;
        const T converted = convertFloat(taken.c_str(), &end, static_cast<T*>(nullptr));
        if (end == taken.c_str() || *end != '\0')
        {
            value = T(0);
            m_fail = true;
        }
        else if (converted == std::numeric_limits<T>::infinity())
        {
            value = std::numeric_limits<T>::max();
            m_fail = true;
        }
        else if (converted == -std::numeric_limits<T>::infinity())
        {
            value = -std::numeric_limits<T>::max();
            m_fail = true;
        }
        else
        {
            value = converted;
        }
        m_eof = m_eof || m_p == m_end;
    }

    // operator>> of the integer types read directly (long, unsigned types, long long).
    template <class T>
    void extractInteger(T& value, int base)
    {
        if (!startFormatted())
            return;
        value = takeInteger<T>(base);
        m_eof = m_eof || m_p == m_end;
    }

    // operator>> of int and short: read as long, then limited to their range.
    template <class T>
    void extractNarrowInteger(T& value)
    {
        if (!startFormatted())
            return;
        const long wide = takeInteger<long>(10);
        m_eof = m_eof || m_p == m_end;
        if (wide < long(std::numeric_limits<T>::min()))
        {
            value = std::numeric_limits<T>::min();
            m_fail = true;
        }
        else if (wide > long(std::numeric_limits<T>::max()))
        {
            value = std::numeric_limits<T>::max();
            m_fail = true;
        }
        else
        {
            value = T(wide);
        }
    }

private:
    bool good() const { return !m_eof && !m_fail; }

    // The sentry of a formatted read: blanks skipped; false (and failed) at the end of the text.
    bool startFormatted()
    {
        if (!good())
        {
            m_fail = true;
            return false;
        }
        while (m_p != m_end && isBlank(*m_p))
            ++m_p;
        if (m_p == m_end)
        {
            m_eof = true;
            m_fail = true;
            return false;
        }
        return true;
    }

    // The characters the floating-point extraction takes: optional sign, leading zeros kept as
    // one, digits, one decimal point, and after at least one digit an exponent mark with an
    // optional sign and digits. They are then converted as a whole or not at all.
    std::string takeFloatCharacters()
    {
        std::string taken;
        if (*m_p == '+' || *m_p == '-')
            taken += *m_p++;
        bool mantissa = false;
        while (m_p != m_end && *m_p == '0')
        {
            if (!mantissa)
                taken += '0';
            mantissa = true;
            ++m_p;
        }
        bool point = false;
        bool exponent = false;
        while (m_p != m_end)
        {
            const char c = *m_p;
            if (isDecimalDigit(c))
            {
                taken += c;
                mantissa = true;
            }
            else if (c == '.' && !point && !exponent)
            {
                taken += '.';
                point = true;
            }
            else if ((c == 'e' || c == 'E') && !exponent && mantissa)
            {
                taken += 'e';
                exponent = true;
                if (++m_p == m_end)
                    break;
                if (*m_p == '+' || *m_p == '-')
                    taken += *m_p;
                else
                    continue; // the character after the mark is looked at again
            }
            else
            {
                break;
            }
            ++m_p;
        }
        return taken;
    }

    // The integer extraction: optional sign; leading zeros (and in base 16 a "0x" after one);
    // digits, with overflow to the limit of T; no digit at all gives 0. An unsigned T negates
    // what it read, as strtoul does. Failure sets the flag.
    template <class T>
    T takeInteger(int base)
    {
        typedef typename std::make_unsigned<T>::type Unsigned;
        const bool negative = *m_p == '-';
        if (*m_p == '-' || *m_p == '+')
            ++m_p;
        bool foundZero = false;
        bool anyDigit = false;
        while (m_p != m_end)
        {
            const char c = *m_p;
            if (c == '.')
                break;
            if (c == '0' && (!foundZero || base == 10))
            {
                foundZero = true;
                anyDigit = true;
            }
            else if (foundZero && (c == 'x' || c == 'X') && base == 16)
            {
                foundZero = false;
                anyDigit = false;
            }
            else
            {
                break;
            }
            ++m_p;
            if (!foundZero)
                break;
        }
        const Unsigned max = (negative && std::is_signed<T>::value)
                                 ? Unsigned(0) - static_cast<Unsigned>(std::numeric_limits<T>::min())
                                 : static_cast<Unsigned>(std::numeric_limits<T>::max());
        const Unsigned smax = max / Unsigned(base);
        Unsigned result = 0;
        bool overflow = false;
        for (; m_p != m_end; ++m_p)
        {
            const int digit = digitValue(*m_p, base);
            if (digit < 0)
                break;
            if (result > smax)
            {
                overflow = true;
                continue;
            }
            result *= Unsigned(base);
            overflow = overflow || result > max - Unsigned(digit);
            result += Unsigned(digit);
            anyDigit = true;
        }
        if (!anyDigit)
        {
            m_fail = true;
            return T(0);
        }
        if (overflow)
        {
            m_fail = true;
            return (negative && std::is_signed<T>::value) ? std::numeric_limits<T>::min()
                                                          : std::numeric_limits<T>::max();
        }
        return negative ? static_cast<T>(Unsigned(0) - result) : static_cast<T>(result);
    }

    const char* m_p;
    const char* m_end;
    bool m_eof = false;
    bool m_fail = false;
};

void extract(TextCursor& in, float& value)
{
    in.extractFloat(value);
}
void extract(TextCursor& in, int& value)
{
    in.extractNarrowInteger(value);
}

// The value types' grammar (ValueTypes.cpp): optional "(", the numbers with one separator
// character of any kind between them, optional ")"; blanks skipped around each.
void takeIf(TextCursor& in, char c)
{
    in.skipBlanks();
    if (in.peek() == static_cast<unsigned char>(c))
    {
        in.get();
        in.skipBlanks();
    }
}

template <class T, size_t N>
void readNumbers(TextCursor& in, T (&values)[N])
{
    takeIf(in, '(');
    extract(in, values[0]);
    for (size_t i = 1; i < N; ++i)
    {
        in.skipBlanks();
        in.get();
        extract(in, values[i]);
    }
    takeIf(in, ')');
}

} // namespace

void readNumberText(const std::string& text, short& value)
{
    TextCursor(text).extractNarrowInteger(value);
}
void readNumberText(const std::string& text, unsigned short& value)
{
    TextCursor(text).extractInteger(value, 10);
}
void readNumberText(const std::string& text, int& value)
{
    TextCursor(text).extractNarrowInteger(value);
}
void readNumberText(const std::string& text, unsigned int& value)
{
    TextCursor(text).extractInteger(value, 10);
}
void readNumberText(const std::string& text, long& value)
{
    TextCursor(text).extractInteger(value, 10);
}
void readNumberText(const std::string& text, unsigned long& value)
{
    TextCursor(text).extractInteger(value, 10);
}
void readNumberText(const std::string& text, long long& value)
{
    TextCursor(text).extractInteger(value, 10);
}
void readNumberText(const std::string& text, unsigned long long& value)
{
    TextCursor(text).extractInteger(value, 10);
}
void readNumberText(const std::string& text, float& value)
{
    TextCursor(text).extractFloat(value);
}
void readNumberText(const std::string& text, double& value)
{
    TextCursor(text).extractFloat(value);
}

void readFlagText(const std::string& text, bool& value)
{
    static const char accepted[] = "truefalse01TRUEFALSE";
    size_t length = 0;
    while (length < text.size() && text[length] != '\0' && std::strchr(accepted, text[length]))
        ++length;
    value = (length == 4 && strncasecmp(text.data(), "true", 4) == 0) || (length == 1 && text[0] == '1');
}

void readValueTypeText(const std::string& text, Vector2<float>& value)
{
    TextCursor in(text);
    float values[2] = {value.x, value.y};
    readNumbers(in, values);
    value.x = values[0];
    value.y = values[1];
}

void readValueTypeText(const std::string& text, Rectangle<float>& value)
{
    TextCursor in(text);
    float values[4] = {value.minX, value.minY, value.maxX, value.maxY};
    readNumbers(in, values);
    value = Rectangle<float>(values[0], values[1], values[2], values[3]);
}

void readValueTypeText(const std::string& text, Rectangle<int>& value)
{
    TextCursor in(text);
    int values[4] = {value.minX, value.minY, value.maxX, value.maxY};
    readNumbers(in, values);
    value = Rectangle<int>(values[0], values[1], values[2], values[3]);
}

void readValueTypeText(const std::string& text, Color& value)
{
    // Blanks, the two characters of the "0x" prefix, then the hexadecimal value, kept only
    // when it reads.
    TextCursor in(text);
    in.skipBlanks();
    in.get();
    in.get();
    unsigned long v = 0;
    in.extractInteger(v, 16);
    if (!in.failed())
        value.value = uint32_t(v);
}

} // namespace Weft
