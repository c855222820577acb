// The value text forms: reading any text into each member type never crashes, and after one
// write the text form is stable (write, read, write gives the same text).
#include "FuzzTarget.h"

#include "engine/core/Color.h"
#include "engine/core/Range.h"
#include "engine/core/Rectangle.h"
#include "engine/core/TextForms.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

#include <list>
#include <sstream>
#include <string>
#include <vector>

using GravelkeepFuzz::fuzzCheck;

namespace
{

template <class T>
std::string textOf(const T& value)
{
    std::ostringstream out;
    Weft::writeValue(out, value);
    return out.str();
}

// The list form has no escapes: a string element holding a bracket or a separator cannot be
// written back, so such values are only read, not checked for stability.
template <class T>
bool isWritable(const T&)
{
    return true;
}

bool isWritable(const std::vector<std::string>& list)
{
    for (const std::string& element : list)
    {
        if (element.find_first_of("[]|") != std::string::npos)
            return false;
    }
    return true;
}

template <class T>
void checkStable(const std::string& text, const char* typeName)
{
    T value{};
    Weft::readValue(text, value);
    if (!isWritable(value))
        return;
    const std::string first = textOf(value);
    T again{};
    Weft::readValue(first, again);
    if (textOf(again) != first)
    {
        std::fprintf(stderr, "%s: \"%s\" reads back as \"%s\"\n", typeName, first.c_str(), textOf(again).c_str());
        fuzzCheck(false, "text form is not stable after its first write");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkStable<bool>(text, "bool");
    checkStable<int>(text, "int");
    checkStable<unsigned>(text, "unsigned");
    checkStable<float>(text, "float");
    checkStable<double>(text, "double");
    checkStable<std::string>(text, "string");
    checkStable<Weft::Color>(text, "Color");
    checkStable<Weft::Vector2f>(text, "Vector2");
    checkStable<Weft::Vector3<float>>(text, "Vector3");
    checkStable<Weft::Vector4<float>>(text, "Vector4");
    checkStable<Weft::Rectangle<float>>(text, "Rectangle");
    checkStable<Weft::Range<float>>(text, "Range");
    checkStable<std::vector<int>>(text, "vector<int>");
    checkStable<std::vector<float>>(text, "vector<float>");
    checkStable<std::vector<std::string>>(text, "vector<string>");
    checkStable<std::list<Weft::Vector2f>>(text, "list<Vector2>");
    return 0;
}
