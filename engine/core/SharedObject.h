#pragma once
// A named tree of text values kept in the platform's settings store under its name.
#include "engine/core/Object.h"
#include "engine/core/TextForms.h"

#include <locale>
#include <map>
#include <sstream>
#include <string>

namespace Weft
{

class SharedObject : public Object
{
    WEFT_DECLARE_CLASS(SharedObject)
public:
    // One node of the tree: text values and child nodes, each by key.
    class Node
    {
    public:
        std::map<std::string, std::string> m_values;
        std::map<std::string, Node> m_children;

        // Stores value in its text form, replacing an earlier one.
        template <class T>
        void setValue(const std::string& key, const T& value)
        {
            std::ostringstream out;
            out.imbue(std::locale::classic());
            writeValue(out, value);
            m_values[key] = out.str();
        }

        // False, out unchanged, when there is no value under key; otherwise out is read from it.
        template <class T>
        bool getValue(const std::string& key, T& out) const
        {
            const auto found = m_values.find(key);
            if (found == m_values.end())
                return false;
            readValue(found->second, out);
            return true;
        }

        // The child under key, created when absent and emptied when present.
        Node& resetChild(const std::string& key);
        void clear();

        // With this node's dictionary open on the store bridge.
        void readFromStore();
        // Into the dictionary being written on the store bridge.
        void writeToStore() const;
    };

    explicit SharedObject(const std::string& name = s_defaultName);
    // Writes the tree once more when it differs from what this object last read from the store
    // or wrote to it (always when the store held nothing under the name).
    ~SharedObject() override;

    // A new shared object named name holding what the store keeps under that name (an empty
    // tree when it keeps nothing). Every call makes a new, independent object.
    static Ptr getLocal(const std::string& name);

    Node& getData() { return m_root; }
    const Node& getData() const { return m_root; }
    void clear();
    // Replaces the whole stored tree with this one and makes the store durable. False when it
    // did not reach permanent storage (the store tries again at its next write).
    bool flush();
    // What the store holds under this name is kept aside, as an unreadable file is, before the
    // next write of this name replaces it.
    void setStoredTreeAside();

private:
    Node m_root;
    // The tree as the store holds it since this object last read or wrote it; meaningful only
    // while m_isStored.
    Node m_storedRoot;
    bool m_isStored = false;
};

} // namespace Weft
