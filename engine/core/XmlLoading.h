#pragma once
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace Weft
{

// Loads and parses a file; on failure, which includes a document without a root element, writes
// the one parse-error line and returns null.
TiXmlElement* loadXMLDocument(const char* path, TiXmlDocument& document);

// The first child <tag> whose "name" equals memberName, or memberName without "m_", ignoring case.
const TiXmlElement* findPropertyElement(const TiXmlElement* parent, const std::string& tag,
                                        const std::string& memberName);

// An element's text as TinyXML gives it; "" for an empty element.
std::string elementText(const TiXmlElement* element);

} // namespace Weft
