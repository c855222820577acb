#include "engine/core/Profiler.h"

#include "engine/core/Platform.h"

namespace Weft
{

Profiler* Profiler::s_pInstance = nullptr;

Profiler::Node::Node(const std::string& name, Node* pParent)
    : m_name(name), m_pParent(pParent), m_nCalls(1), m_startTicks(Platform::getTicks()), m_accumulatedTicks(0)
{
}

Profiler::Tree::Tree() : m_pRoot(new Node("ROOT", nullptr)), m_pCurrent(m_pRoot.get())
{
}

Profiler::Profiler() : m_pTree(new Tree())
{
    s_pInstance = this;
}

Profiler::~Profiler()
{
    // Each node's map releases its children before the node itself goes.
    m_pTree.reset();
    // A later profiler may have taken over the instance; leave it in place.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

} // namespace Weft
