#pragma once
// A hierarchical timing record: a tree of named nodes with call counts and tick values.
// The application owns one for its lifetime; nothing records into it yet.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Weft
{

class Profiler
{
public:
    struct Node
    {
        Node(const std::string& name, Node* pParent);

        std::string m_name;
        Node* m_pParent;
        std::uint64_t m_nCalls;
        std::uint64_t m_startTicks; // platform ticks when the node was made
        std::uint64_t m_accumulatedTicks;
        std::map<std::string, std::unique_ptr<Node>> m_children;
    };

    struct Tree
    {
        Tree();

        std::unique_ptr<Node> m_pRoot;
        Node* m_pCurrent; // not owned: a node of this tree
    };

    Profiler();
    ~Profiler();
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    const Tree& getTree() const { return *m_pTree; }

    static Profiler* s_pInstance;

private:
    std::unique_ptr<Tree> m_pTree;
};

} // namespace Weft
