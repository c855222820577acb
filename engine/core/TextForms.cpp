/*
 * Implements the stream side of the text forms: flags, token scanning, list counting, and a
 * per-thread pool of string streams for conversions. The scanning helpers work one character at a
 * time and stop at the end of the text, so a missing bracket ends a scan.
 */
#include "engine/core/TextForms.h"

#include <cctype>
#include <cstring>
#include <memory>

namespace Weft
{

std::istream& operator>>(std::istream& in, bool& flag)
{
    static const char accepted[] = "truefalse01TRUEFALSE";
    std::string taken;
    for (;;)
    {
        const int c = in.peek();
        // strchr also matches the terminating zero of its list, so a zero byte needs its own test.
        if (c == std::char_traits<char>::eof() || std::strchr(accepted, c) == nullptr || c == 0)
            break;
        taken.push_back(char(in.get()));
    }
    if (taken.empty())
        in.clear(in.rdstate() & ~std::ios::failbit);
    std::string lower = taken;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // The whole run of accepted characters is judged at once: "TRUE" gives true, but "true1" gives
    // false.
    flag = lower == "true" || taken == "1";
    return in;
}

void writeBool(std::ostream& out, bool flag)
{
    out << (flag ? "true" : "false");
}

void seekToken(std::istream& in, char c)
{
    in >> std::ws;
    for (;;)
    {
        const int next = in.get();
        if (next == std::char_traits<char>::eof())
            return;
        if (next == static_cast<unsigned char>(c))
            return;
    }
}

void readUntil(std::istream& in, std::string& out, const char* delimiters)
{
    for (;;)
    {
        const int next = in.peek();
        if (next == std::char_traits<char>::eof() || (next != 0 && std::strchr(delimiters, next) != nullptr))
            return;
        out.push_back(char(in.get()));
    }
}

size_t countListElements(std::istream& in)
{
    // Clear the state first so the position can be read and restored even after an earlier failure.
    const std::ios::iostate state = in.rdstate();
    in.clear();
    const std::streampos start = in.tellg();
    // Separators plus one: "[a|b|c]" gives 3. "[a||]" also gives 3 though it reads back as two
    // elements; the vector reader uses the count only to reserve space.
    size_t count = 1;
    seekToken(in, '[');
    for (;;)
    {
        const int next = in.get();
        if (next == std::char_traits<char>::eof() || next == ']')
            break;
        if (next == '|')
            ++count;
    }
    // Scanning may have hit the end, and seekg does nothing on a failed stream, so the state is
    // cleared before seeking and the caller's state put back after.
    in.clear();
    if (start != std::streampos(-1))
        in.seekg(start);
    in.clear(state);
    return count;
}

namespace detail
{

namespace
{
// The pooled streams of this thread; streams[depth] is the next one free.
struct TextInputPool
{
    std::vector<std::unique_ptr<std::istringstream>> streams;
    size_t depth = 0;
};

// Never destroyed: conversions also run in static destructors, after thread-local objects are gone.
TextInputPool& textInputs()
{
    static thread_local TextInputPool* t_pool = new TextInputPool();
    return *t_pool;
}
} // namespace

TextInput::TextInput(const std::string& text)
{
    TextInputPool& pool = textInputs();
    // The pool grows only when all its streams are taken. Growing moves the owning pointers, not
    // the streams, so outer conversions keep valid ones.
    if (pool.depth == pool.streams.size())
        pool.streams.emplace_back(new std::istringstream());
    m_pStream = pool.streams[pool.depth++].get();
    m_pStream->clear();
    m_pStream->flags(std::ios::skipws | std::ios::dec);
    m_pStream->width(0);
    m_pStream->precision(6);
    m_pStream->fill(' ');
    m_pStream->str(text);
}

TextInput::~TextInput()
{
    // Gives back the most recently taken slot, so instances must end in reverse order of creation,
    // as scoped locals do.
    --textInputs().depth;
}

} // namespace detail

} // namespace Weft
