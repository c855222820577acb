#pragma once
#include <cstddef>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace Weft
{

// Elements nested deeper than this are refused before TinyXML parses them: its parser, its
// destructor and the object loaders recurse once per level, and a deep enough document would
// overflow the stack. The engine's and the game's files nest less than a tenth of it.
constexpr size_t kMaxXmlNesting = 256;

// Loads and parses a file; on failure, which includes a document without a root element and a
// document nested deeper than kMaxXmlNesting, writes the one parse-error line and returns null.
TiXmlElement* loadXMLDocument(const char* path, TiXmlDocument& document);

// How deep TinyXML's parser would nest elements for this text (ended by a zero byte, followed by
// at least four more), following its reading of the text step by step; it stops where TinyXML
// would stop with an error, and as soon as the depth passes limit. offset is where the deepest
// element (or the one that passed the limit) starts.
size_t xmlNestingDepth(const char* text, size_t limit, size_t& offset);

// The first child <tag> whose "name" equals memberName, or memberName without "m_", ignoring case.
const TiXmlElement* findPropertyElement(const TiXmlElement* parent, const std::string& tag,
                                        const std::string& memberName);

// An element's text as TinyXML gives it; "" for an empty element.
std::string elementText(const TiXmlElement* element);

} // namespace Weft
