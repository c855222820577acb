#include "engine/core/XmlLoading.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace Weft
{

namespace
{
void reportParseError(const char* path, int id, int row, int column, const char* description)
{
    std::cerr << "XML Document '" << path << "' gave parse error " << id << " (" << row << ":" << column
              << "): " << description << "\n";
}

void reportDocumentError(const char* path, const TiXmlDocument& document)
{
    reportParseError(path, document.ErrorId(), document.ErrorRow(), document.ErrorCol(), document.ErrorDesc());
}

// TinyXML steps over a whole UTF-8 sequence at once, up to four bytes, without looking for the
// end of the text: a text that ends inside a sequence would be read past its end. Enough
// zero bytes after the text make every such step land on one.
const size_t kEndPadding = 8;

// The text TinyXML's own file reader would parse: up to the first zero byte, with CR LF and
// lone CR read as LF.
std::string parseableText(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size() + kEndPadding);
    for (size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i)
    {
        if (bytes[i] == '\r')
        {
            text += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        }
        else
        {
            text += bytes[i];
        }
    }
    text.append(kEndPadding, '\0');
    return text;
}

// TinyXML's reading of a text, step by step, without building anything: where it recurses (one
// level per open element), where it ends a construct and where it stops with an error. Every
// rule below is the one its parser applies; "stop" returns null where it would.
class NestingScanner
{
public:
    NestingScanner(const char* text, size_t limit) : m_text(text), m_limit(limit) {}

    size_t run(size_t& offset)
    {
        const char* p = m_text;
        if (!*p)
            return 0;
        if (isByteOrderMark(p))
            m_encoding = Utf8;
        p = skipWhiteSpace(p);
        while (p && *p && !m_isTooDeep)
        {
            const Kind kind = identify(p);
            if (kind == None)
                break;
            std::string declared;
            p = kind == Element ? parseElements(p) : parseOther(p, kind, &declared);
            // Only the document's own declarations choose the encoding, and only the first.
            if (m_encoding == Unknown && kind == Declaration)
                m_encoding = declared.empty() || startsWith(declared.c_str(), "UTF-8", true) ||
                                     startsWith(declared.c_str(), "UTF8", true)
                                 ? Utf8
                                 : Legacy;
            p = skipWhiteSpace(p);
        }
        offset = m_deepest;
        return m_maxDepth;
    }

private:
    enum Encoding
    {
        Unknown,
        Utf8,
        Legacy
    };
    enum Kind
    {
        None,
        Declaration,
        Comment,
        CData,
        Other,
        Element
    };

    static bool isByteOrderMark(const char* p)
    {
        const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
        return u[0] == 0xefu && u[1] == 0xbbu && u[2] == 0xbfu;
    }
    static bool isWhite(char c)
    {
        return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r';
    }
    static bool isAlpha(char c)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        return u < 127 ? std::isalpha(u) != 0 : true;
    }
    static bool isAlphaNum(char c)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        return u < 127 ? std::isalnum(u) != 0 : true;
    }
    static char lower(char c)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        return u < 128 ? static_cast<char>(std::tolower(u)) : c;
    }
    // TinyXML's comparison: the text at p begins with tag.
    static bool startsWith(const char* p, const char* tag, bool ignoreCase)
    {
        if (!p || !*p)
            return false;
        for (; *tag; ++p, ++tag)
        {
            if (!*p || (ignoreCase ? lower(*p) != lower(*tag) : *p != *tag))
                return false;
        }
        return true;
    }

    // Bytes one character takes in text and attribute values: a UTF-8 lead byte takes its whole
    // sequence, whatever follows it.
    size_t charLength(const char* p) const
    {
        if (m_encoding != Utf8)
            return 1;
        const unsigned char u = static_cast<unsigned char>(*p);
        if (u >= 0xc2u && u <= 0xdfu)
            return 2;
        if (u >= 0xe0u && u <= 0xefu)
            return 3;
        if (u >= 0xf0u && u <= 0xf4u)
            return 4;
        return 1;
    }

    const char* skipWhiteSpace(const char* p) const
    {
        if (!p || !*p)
            return nullptr;
        if (m_encoding == Utf8)
        {
            while (*p)
            {
                const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
                if (u[0] == 0xefu && ((u[1] == 0xbbu && u[2] == 0xbfu) || (u[1] == 0xbfu && u[2] == 0xbeu) ||
                                      (u[1] == 0xbfu && u[2] == 0xbfu)))
                    p += 3;
                else if (isWhite(*p))
                    ++p;
                else
                    break;
            }
            return p;
        }
        while (*p && isWhite(*p))
            ++p;
        return p;
    }

    static const char* readName(const char* p)
    {
        if (!p || !*p || !(isAlpha(*p) || *p == '_'))
            return nullptr;
        while (*p && (isAlphaNum(*p) || *p == '_' || *p == '-' || *p == '.' || *p == ':'))
            ++p;
        return p;
    }

    // One character read as text, an entity whole; null where TinyXML fails on an entity. value
    // (when given) receives it as TinyXML decodes it before the encoding is known: an entity as
    // its one character, an unknown one as nothing.
    const char* readChar(const char* p, std::string* value) const
    {
        const size_t length = charLength(p);
        if (length > 1 || *p != '&')
        {
            if (value)
                value->append(p, length);
            return p + length;
        }
        if (p[1] == '#' && p[2])
        {
            const bool hex = p[2] == 'x';
            if (hex && !p[3])
                return nullptr;
            const char* end = std::strchr(p + (hex ? 3 : 2), ';');
            if (!end)
                return nullptr;
            unsigned long code = 0;
            unsigned long scale = 1;
            for (const char* q = end - 1; *q != (hex ? 'x' : '#'); --q, scale *= hex ? 16 : 10)
            {
                unsigned long digit = 0;
                if (*q >= '0' && *q <= '9')
                    digit = static_cast<unsigned long>(*q - '0');
                else if (hex && *q >= 'a' && *q <= 'f')
                    digit = static_cast<unsigned long>(*q - 'a' + 10);
                else if (hex && *q >= 'A' && *q <= 'F')
                    digit = static_cast<unsigned long>(*q - 'A' + 10);
                else
                    return nullptr;
                code += scale * digit;
            }
            if (value)
                *value += static_cast<char>(code);
            return end + 1;
        }
        static const struct
        {
            const char* text;
            char character;
        } entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& entity : entities)
        {
            const size_t entityLength = std::strlen(entity.text);
            if (std::strncmp(entity.text, p, entityLength) == 0)
            {
                if (value)
                    *value += entity.character;
                return p + entityLength;
            }
        }
        return p + 1;
    }

    // Text up to and past endTag; null when the text ends first, or nothing follows it.
    const char* readText(const char* p, const char* endTag, bool trimWhiteSpace, std::string* value) const
    {
        if (trimWhiteSpace)
            p = skipWhiteSpace(p);
        while (p && *p && !startsWith(p, endTag, false))
            p = trimWhiteSpace && isWhite(*p) ? p + 1 : readChar(p, value);
        if (p && *p)
            p += std::strlen(endTag);
        return p && *p ? p : nullptr;
    }

    const char* parseAttribute(const char* p, std::string* value, std::string* name = nullptr) const
    {
        p = skipWhiteSpace(p);
        if (!p || !*p)
            return nullptr;
        const char* start = p;
        p = readName(p);
        if (!p || !*p)
            return nullptr;
        if (name)
            name->assign(start, p);
        p = skipWhiteSpace(p);
        if (!p || !*p || *p != '=')
            return nullptr;
        p = skipWhiteSpace(p + 1);
        if (!p || !*p)
            return nullptr;
        if (*p == '\'' || *p == '"')
        {
            const char quote[] = {*p, '\0'};
            return readText(p + 1, quote, false, value);
        }
        while (p && *p && !isWhite(*p) && *p != '/' && *p != '>')
        {
            if (*p == '\'' || *p == '"')
                return nullptr;
            if (value)
                *value += *p;
            ++p;
        }
        return p;
    }

    Kind identify(const char* p) const
    {
        p = skipWhiteSpace(p);
        if (!p || *p != '<')
            return None;
        if (startsWith(p, "<?xml", true))
            return Declaration;
        if (startsWith(p, "<!--", false))
            return Comment;
        if (startsWith(p, "<![CDATA[", false))
            return CData;
        if (startsWith(p, "<!", false))
            return Other;
        if (isAlpha(p[1]) || p[1] == '_')
            return Element;
        return Other;
    }

    // Anything but an element; declared receives a declaration's encoding.
    const char* parseOther(const char* p, Kind kind, std::string* declared) const
    {
        p = skipWhiteSpace(p);
        switch (kind)
        {
        case Declaration:
            for (p += 5; p && *p;)
            {
                if (*p == '>')
                    return p + 1;
                p = skipWhiteSpace(p);
                if (startsWith(p, "encoding", true))
                {
                    std::string* value = declared && m_encoding == Unknown ? declared : nullptr;
                    if (value)
                        value->clear();
                    p = parseAttribute(p, value);
                }
                else if (startsWith(p, "version", true) || startsWith(p, "standalone", true))
                {
                    p = parseAttribute(p, nullptr);
                }
                else
                {
                    while (p && *p && *p != '>' && !isWhite(*p))
                        ++p;
                }
            }
            return nullptr;
        case Comment:
            for (p += 4; *p && !startsWith(p, "-->", false);)
                ++p;
            return *p ? p + 3 : p;
        case CData:
            for (p += 9; *p && !startsWith(p, "]]>", false);)
                ++p;
            return readText(p, "]]>", false, nullptr);
        default:
            for (++p; *p && *p != '>';)
                ++p;
            return *p == '>' ? p + 1 : p;
        }
    }

    // A start tag at p: past it, with empty set for "/>"; null where TinyXML fails on it.
    const char* parseStartTag(const char* p, std::string& name, bool& empty) const
    {
        p = skipWhiteSpace(skipWhiteSpace(p) + 1);
        const char* start = p;
        p = readName(p);
        if (!p || !*p)
            return nullptr;
        name.assign(start, p);
        std::vector<std::string> attributes;
        while (p && *p)
        {
            p = skipWhiteSpace(p);
            if (!p || !*p)
                return nullptr;
            if (*p == '/')
            {
                empty = true;
                return p[1] == '>' ? p + 2 : nullptr;
            }
            if (*p == '>')
            {
                empty = false;
                return p + 1;
            }
            std::string attribute;
            p = parseAttribute(p, nullptr, &attribute);
            // A second attribute of the same name is an error too.
            if (!p || !*p || std::find(attributes.begin(), attributes.end(), attribute) != attributes.end())
                return nullptr;
            attributes.push_back(attribute);
        }
        return nullptr;
    }

    // An element at p with everything inside it, one level of the stack per open element where
    // TinyXML recurses.
    const char* parseElements(const char* p)
    {
        std::vector<std::string> open;
        for (;;)
        {
            const size_t depth = open.size() + 1;
            if (depth > m_maxDepth)
            {
                m_maxDepth = depth;
                m_deepest = static_cast<size_t>(skipWhiteSpace(p) - m_text);
            }
            if (depth > m_limit)
            {
                m_isTooDeep = true;
                return nullptr;
            }
            std::string name;
            bool empty = false;
            p = parseStartTag(p, name, empty);
            if (!p)
                return nullptr;
            if (!empty)
                open.push_back(name);
            else if (open.empty())
                return p;
            p = skipWhiteSpace(p);
            // The content of the innermost open element, up to the next element start.
            for (;;)
            {
                if (!p || !*p)
                    return nullptr;
                if (*p != '<')
                {
                    p = readText(p, "<", true, nullptr);
                    p = p ? skipWhiteSpace(p - 1) : nullptr;
                    continue;
                }
                if (startsWith(p, "</", false))
                {
                    const std::string endTag = "</" + open.back();
                    if (!startsWith(p, endTag.c_str(), false))
                        return nullptr;
                    p = skipWhiteSpace(p + endTag.size());
                    if (!p || *p != '>')
                        return nullptr;
                    open.pop_back();
                    if (open.empty())
                        return p + 1;
                    p = skipWhiteSpace(p + 1);
                    continue;
                }
                const Kind kind = identify(p);
                if (kind == Element)
                    break;
                p = skipWhiteSpace(parseOther(p, kind, nullptr));
            }
        }
    }

    const char* m_text;
    size_t m_limit;
    Encoding m_encoding = Unknown;
    size_t m_maxDepth = 0;
    size_t m_deepest = 0;
    bool m_isTooDeep = false;
};

// Row and column (from 1) of a byte of the text, as the parse-error line gives them.
void rowAndColumn(const std::string& text, size_t offset, int& row, int& column)
{
    row = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            ++row;
            column = 1;
        }
        else
        {
            ++column;
        }
    }
}

bool equalsIgnoringCase(const char* a, const std::string& b)
{
    return strcasecmp(a, b.c_str()) == 0 && std::char_traits<char>::length(a) == b.size();
}
} // namespace

TiXmlElement* loadXMLDocument(const char* path, TiXmlDocument& document)
{
    // Only regular files are read (a directory would read as an empty text).
    struct stat info;
    if (!path || stat(path, &info) != 0 || !S_ISREG(info.st_mode))
    {
        reportParseError(path ? path : "", TiXmlBase::TIXML_ERROR_OPENING_FILE, 0, 0, "Failed to open file");
        return nullptr;
    }
    // Read here rather than by TinyXML, so that the text it parses ends in padding.
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), (std::istreambuf_iterator<char>()));
    if (!in.is_open() || in.bad())
    {
        reportParseError(path, TiXmlBase::TIXML_ERROR_OPENING_FILE, 0, 0, "Failed to open file");
        return nullptr;
    }
    const std::string text = parseableText(bytes);
    size_t deepest = 0;
    if (xmlNestingDepth(text.c_str(), kMaxXmlNesting, deepest) > kMaxXmlNesting)
    {
        int row = 0;
        int column = 0;
        rowAndColumn(text, deepest, row, column);
        reportParseError(path, TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, row, column,
                         ("Elements nested deeper than " + std::to_string(kMaxXmlNesting) + ".").c_str());
        return nullptr;
    }
    document.Clear();
    document.SetValue(path);
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (!document.Error() && !document.RootElement())
        document.SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    if (document.Error())
    {
        reportDocumentError(path, document);
        return nullptr;
    }
    return document.RootElement();
}

size_t xmlNestingDepth(const char* text, size_t limit, size_t& offset)
{
    offset = 0;
    return text ? NestingScanner(text, limit).run(offset) : 0;
}

const TiXmlElement* findPropertyElement(const TiXmlElement* parent, const std::string& tag,
                                        const std::string& memberName)
{
    if (!parent)
        return nullptr;
    const bool hasShortName = memberName.compare(0, 2, "m_") == 0;
    const std::string shortName = hasShortName ? memberName.substr(2) : std::string();
    for (const TiXmlElement* child = parent->FirstChildElement(tag.c_str()); child;
         child = child->NextSiblingElement(tag.c_str()))
    {
        const char* name = child->Attribute("name");
        if (!name)
            continue; // nameless elements name no member
        if (equalsIgnoringCase(name, memberName) || (hasShortName && equalsIgnoringCase(name, shortName)))
            return child;
    }
    return nullptr;
}

std::string elementText(const TiXmlElement* element)
{
    const char* text = element ? element->GetText() : nullptr;
    return text ? std::string(text) : std::string();
}

} // namespace Weft
