/*
 * Declares a text formatter whose virtual steps share one stream and one indent depth, and a
 * variant that replaces only the end step.
 */
#pragma once
#include <cstdint>
#include <ostream>
#include <string>

namespace Weft
{

class Object;

// Writes an object's text form: class name, "'", object name, "'".
class ObjectStreamFormatter
{
public:
    ObjectStreamFormatter(std::ostream& out, uint32_t indent = 0) : m_indent(indent), m_pOut(&out) {}
    virtual ~ObjectStreamFormatter() = default;
    virtual void beginObject(const Object& object);
    virtual void writeProperty(const std::string& typeName, const std::string& memberName, const std::string& value);
    virtual void endObject(const Object& object);
    virtual void adjustIndent(int delta);

protected:
    void writeIndent();
    uint32_t m_indent;
    // Not owned: the stream has to outlive the formatter.
    std::ostream* m_pOut;
};

// Writes neither line break nor flush after an object, so successive objects run on in one line.
class ObjectStreamFormatterUltraSimple : public ObjectStreamFormatter
{
public:
    using ObjectStreamFormatter::ObjectStreamFormatter;
    void endObject(const Object& object) override;
};

} // namespace Weft
