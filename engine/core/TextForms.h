#pragma once
// Text forms of member values: numbers, flags, strings, lists, fixed arrays, enumerations.
#include "engine/core/NumberText.h"

#include <cstddef>
#include <iostream>
#include <iterator>
#include <list>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace Weft
{

// Flags: "true" in any case or "1" read true; anything else false. Always assigns.
std::istream& operator>>(std::istream& in, bool& flag);
void writeBool(std::ostream& out, bool flag);

// Find the first c at or after the position and move past it; exhausts the stream when absent.
void seekToken(std::istream& in, char c);
// Append characters to out until the next one is in delimiters (left unread) or the text ends.
void readUntil(std::istream& in, std::string& out, const char* delimiters);
// Number of elements of the list at the position ("[]" counts 1); the position is restored.
size_t countListElements(std::istream& in);

// The generic reader and writer every member conversion goes through.
template <class T>
void readValue(const std::string& text, T& value);
template <class T>
void writeValue(std::ostream& out, const T& value);

// Declared before the conversions below so that their unqualified lookup finds them.
template <class T>
std::istream& operator>>(std::istream& in, std::vector<T>& list);
template <class T>
std::istream& operator>>(std::istream& in, std::list<T>& list);
template <class T>
std::ostream& operator<<(std::ostream& out, const std::vector<T>& list);
template <class T>
std::ostream& operator<<(std::ostream& out, const std::list<T>& list);

namespace detail
{
// A string stream over a text for the length of one conversion, taken from a pool instead of
// being built anew: a new stream costs more than most conversions. Set up as a new stream is
// (state, format flags, width, precision, fill); nested conversions (list elements) take their
// own.
class TextInput
{
public:
    explicit TextInput(const std::string& text);
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    std::istream& stream() { return *m_pStream; }

private:
    std::istringstream* m_pStream;
};

template <class T>
struct ValueText
{
    static void read(const std::string& text, T& value)
    {
        TextInput in(text);
        in.stream() >> value;
    }
    static void write(std::ostream& out, const T& value) { out << value; }
};

// Numbers and the small value types are read without a stream, with the same results
// (NumberText.h).
inline void readWithoutStream(const std::string& text, short& value) { readNumberText(text, value); }
inline void readWithoutStream(const std::string& text, unsigned short& value) { readNumberText(text, value); }
inline void readWithoutStream(const std::string& text, int& value) { readNumberText(text, value); }
inline void readWithoutStream(const std::string& text, unsigned int& value) { readNumberText(text, value); }
inline void readWithoutStream(const std::string& text, long& value) { readNumberText(text, value); }
inline void readWithoutStream(const std::string& text, unsigned long& value) { readNumberText(text, value); }
inline void readWithoutStream(const std::string& text, long long& value) { readNumberText(text, value); }
inline void readWithoutStream(const std::string& text, unsigned long long& value) { readNumberText(text, value); }
inline void readWithoutStream(const std::string& text, float& value) { readNumberText(text, value); }
inline void readWithoutStream(const std::string& text, double& value) { readNumberText(text, value); }
inline void readWithoutStream(const std::string& text, Vector2<float>& value) { readValueTypeText(text, value); }
inline void readWithoutStream(const std::string& text, Rectangle<float>& value) { readValueTypeText(text, value); }
inline void readWithoutStream(const std::string& text, Rectangle<int>& value) { readValueTypeText(text, value); }
inline void readWithoutStream(const std::string& text, Color& value) { readValueTypeText(text, value); }

template <class T>
struct NumberValueText
{
    static void read(const std::string& text, T& value) { readWithoutStream(text, value); }
    static void write(std::ostream& out, const T& value) { out << value; }
};
template <>
struct ValueText<short> : NumberValueText<short>
{};
template <>
struct ValueText<unsigned short> : NumberValueText<unsigned short>
{};
template <>
struct ValueText<int> : NumberValueText<int>
{};
template <>
struct ValueText<unsigned int> : NumberValueText<unsigned int>
{};
template <>
struct ValueText<long> : NumberValueText<long>
{};
template <>
struct ValueText<unsigned long> : NumberValueText<unsigned long>
{};
template <>
struct ValueText<long long> : NumberValueText<long long>
{};
template <>
struct ValueText<unsigned long long> : NumberValueText<unsigned long long>
{};
template <>
struct ValueText<float> : NumberValueText<float>
{};
template <>
struct ValueText<double> : NumberValueText<double>
{};
template <>
struct ValueText<Vector2<float>> : NumberValueText<Vector2<float>>
{};
template <>
struct ValueText<Rectangle<float>> : NumberValueText<Rectangle<float>>
{};
template <>
struct ValueText<Rectangle<int>> : NumberValueText<Rectangle<int>>
{};
template <>
struct ValueText<Color> : NumberValueText<Color>
{};

template <>
struct ValueText<std::string>
{
    static void read(const std::string& text, std::string& value) { value = text; }
    static void write(std::ostream& out, const std::string& value) { out << value; }
};

template <>
struct ValueText<bool>
{
    static void read(const std::string& text, bool& value) { readFlagText(text, value); }
    static void write(std::ostream& out, bool value) { writeBool(out, value); }
};

// Plain pointers: written as their value for display, reading ignores the text.
template <class T>
struct ValueText<T*>
{
    static void read(const std::string&, T*&) {}
    static void write(std::ostream& out, T* value) { out << static_cast<const void*>(value); }
};

template <class Container>
void readListInto(std::istream& in, Container& out)
{
    seekToken(in, '[');
    while (in.good())
    {
        const int next = in.peek();
        if (next == std::char_traits<char>::eof() || next == ']')
            break;
        std::string elementText;
        readUntil(in, elementText, "|]");
        out.emplace_back();
        readValue(elementText, out.back());
        if (in.peek() == '|')
            in.get();
    }
    seekToken(in, ']');
}

// A last element with empty text gets one more "|": the reader takes "|]" as the end of the
// list, so "[a|]" would read back without it while "[a||]" keeps it.
template <class Iterator>
void writeList(std::ostream& out, Iterator begin, Iterator end)
{
    out << '[';
    for (Iterator it = begin; it != end; ++it)
    {
        if (it != begin)
            out << '|';
        if (std::next(it) != end)
        {
            writeValue(out, *it);
            continue;
        }
        std::ostringstream last;
        writeValue(last, *it);
        const std::string text = last.str();
        out << text;
        if (text.empty())
            out << '|';
    }
    out << ']';
}
} // namespace detail

template <class T>
void readValue(const std::string& text, T& value)
{
    detail::ValueText<T>::read(text, value);
}

template <class T>
void writeValue(std::ostream& out, const T& value)
{
    detail::ValueText<T>::write(out, value);
}

// Lists: "[" elements separated by "|" "]"; elements read are appended.
template <class T>
std::istream& operator>>(std::istream& in, std::vector<T>& list)
{
    list.reserve(list.size() + countListElements(in));
    detail::readListInto(in, list);
    return in;
}

template <class T>
std::istream& operator>>(std::istream& in, std::list<T>& list)
{
    detail::readListInto(in, list);
    return in;
}

template <class T>
std::ostream& operator<<(std::ostream& out, const std::vector<T>& list)
{
    detail::writeList(out, list.begin(), list.end());
    return out;
}

template <class T>
std::ostream& operator<<(std::ostream& out, const std::list<T>& list)
{
    detail::writeList(out, list.begin(), list.end());
    return out;
}

// Enumerations by name: one word, compared exactly with each enumerant name.
// An unknown word leaves the value and warns; an invalid value writes nothing and warns.
template <class E, size_t N>
std::istream& readEnumByName(std::istream& in, E& value, const char* const (&names)[N])
{
    std::string word;
    in >> word;
    for (size_t i = 0; i < N; ++i)
    {
        if (word == names[i])
        {
            value = static_cast<E>(i);
            return in;
        }
    }
    std::cerr << "WARNING: While loading from stream: Unrecognized Enumerant '" << word << "'." << std::endl;
    return in;
}

template <class E, size_t N>
std::ostream& writeEnumByName(std::ostream& out, E value, const char* const (&names)[N])
{
    const long long index = static_cast<long long>(value);
    if (index >= 0 && static_cast<unsigned long long>(index) < N)
        out << names[index];
    else
        std::cerr << "WARNING: While saving to stream: Invalid enumerant value '" << index << "'." << std::endl;
    return out;
}

} // namespace Weft
