/*
 * Moves a tree of text values between memory and the platform store. Loading and saving both
 * recurse through the nodes, and each level opens and closes its own dictionary on the store, so
 * those calls must stay paired and nested. A second copy of the tree records what was last loaded
 * or flushed, and the destructor compares against it to decide whether to write.
 */
#include "engine/core/SharedObject.h"

#include "engine/core/Platform.h"
#include "engine/core/Property.h"

#include <vector>

namespace Weft
{

WEFT_CLASS(SharedObject, Object)
void SharedObject::bindClass(ClassInfo&)
{
}

SharedObject::Node& SharedObject::Node::resetChild(const std::string& key)
{
    Node& child = m_children[key];
    child.clear();
    return child;
}

void SharedObject::Node::clear()
{
    m_values.clear();
    m_children.clear();
}

void SharedObject::Node::readFromStore()
{
    std::map<std::string, std::string> values;
    Platform::storeReadValues(values);
    for (const auto& pair : values)
        setValue(pair.first, pair.second);

    std::vector<std::string> childNames;
    Platform::storeReadChildNames(childNames);
    for (const std::string& name : childNames)
    {
        // The child is created before the open is tried, so a key whose dictionary can't be opened
        // still appears, as an empty node. Only a successful open is closed.
        Node& child = resetChild(name);
        if (Platform::storeOpenForRead(name))
        {
            child.readFromStore();
            Platform::storeClose();
        }
    }
}

void SharedObject::Node::writeToStore() const
{
    Platform::storeWriteValues(m_values);
    for (const auto& pair : m_children)
    {
        // The child's whole subtree is written between begin and end, and the key is given only at
        // the end.
        Platform::storeBeginWrite();
        pair.second.writeToStore();
        Platform::storeEndWrite(pair.first);
    }
}

namespace
{
bool sameTree(const SharedObject::Node& a, const SharedObject::Node& b)
{
    if (a.m_values != b.m_values || a.m_children.size() != b.m_children.size())
        return false;
    // Maps iterate in key order and the sizes are already equal, so one walk pairs the children
    // and j can't run past its end.
    for (auto i = a.m_children.begin(), j = b.m_children.begin(); i != a.m_children.end(); ++i, ++j)
        if (i->first != j->first || !sameTree(i->second, j->second))
            return false;
    return true;
}
} // namespace

SharedObject::SharedObject(const std::string& name) : Object(name, true)
{
}

SharedObject::~SharedObject()
{
    // An unchanged tree is already what the store holds: writing it again would only cost a
    // durable write, and would replace what another object of this name wrote meanwhile.
    if (!m_isStored || !sameTree(m_root, m_storedRoot))
        flush();
}

SharedObject::Ptr SharedObject::getLocal(const std::string& name)
{
    Ptr object(new SharedObject(name));
    if (Platform::storeOpenForRead(name))
    {
        object->m_root.readFromStore();
        Platform::storeClose();
        // Without this copy, an object that was only read would look changed and be written again
        // on destruction.
        object->m_storedRoot = object->m_root;
        object->m_isStored = true;
    }
    return object;
}

void SharedObject::clear()
{
    m_root.clear();
}

void SharedObject::setStoredTreeAside()
{
    Platform::storeSetAside(getName());
}

bool SharedObject::flush()
{
    Platform::storeBeginWrite();
    m_root.writeToStore();
    const bool isWritten = Platform::storeEndWrite(getName());
    m_storedRoot = m_root;
    m_isStored = true;
    return isWritten;
}

} // namespace Weft
