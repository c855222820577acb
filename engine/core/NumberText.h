#pragma once
// Numbers, flags and the small value types read straight from a text, without a stream. Each
// reader stores exactly what the type's stream reader stores when it reads the text from the
// start of a new string stream (classic locale, blanks skipped, decimal): the same digits and
// characters are taken, a failed step leaves the rest unread, and the same values result. For
// numbers: a text of nothing but blanks leaves the value unchanged; a text with no number where
// one should start stores 0; an out-of-range number stores the type's limit; reading stops at
// the first character that cannot continue the number.
#include <string>

namespace Weft
{

template <class T>
struct Vector2;
template <class T>
struct Rectangle;
struct Color;

void readNumberText(const std::string& text, short& value);
void readNumberText(const std::string& text, unsigned short& value);
void readNumberText(const std::string& text, int& value);
void readNumberText(const std::string& text, unsigned int& value);
void readNumberText(const std::string& text, long& value);
void readNumberText(const std::string& text, unsigned long& value);
void readNumberText(const std::string& text, long long& value);
void readNumberText(const std::string& text, unsigned long long& value);
void readNumberText(const std::string& text, float& value);
void readNumberText(const std::string& text, double& value);

// The flag reader of the text forms over a whole text: the leading run of characters of
// "truefalse01TRUEFALSE" (no blank skipped) is "true" in any case or "1" for true; anything
// else gives false. Always assigns.
void readFlagText(const std::string& text, bool& value);

// The readers of Vector2.h, Rectangle.h and Color.h over a whole text.
void readValueTypeText(const std::string& text, Vector2<float>& value);
void readValueTypeText(const std::string& text, Rectangle<float>& value);
void readValueTypeText(const std::string& text, Rectangle<int>& value);
void readValueTypeText(const std::string& text, Color& value);

} // namespace Weft
