#pragma once
// Grouped undo and redo over named pairs of member operations of an owner class C, each taking a
// parameter record P. Every change is stored before it is carried out; undo and redo always work
// on a whole group. Groups below m_position are done, groups at or above it undone; an open group
// sits at index m_position, ahead of the redo history, until it is closed.
#include <cstddef>
#include <vector>

namespace Weft
{

template <class C, class P> class ChangeHistory
{
public:
    typedef void (C::*Method)(const P& parameters);

    struct MethodPair
    {
        Method m_doMethod;
        Method m_undoMethod;
        const char* m_name; // not owned
    };

    struct Change
    {
        Method m_doMethod; // names the pair
        P m_doParameters;
        P m_undoParameters;
    };

    typedef std::vector<Change> Group;
    typedef std::vector<Group> GroupList;

    explicit ChangeHistory(C* owner) : m_pOwner(owner) {}
    virtual ~ChangeHistory() = default;

    // Drops every group and closes an open one; the registered pairs stay.
    virtual void clear()
    {
        m_groups.clear();
        m_position = 0;
        m_isGrouping = false;
    }

    virtual bool isMethodRegistered(Method doMethod) const { return findPair(doMethod) != nullptr; }

    virtual void registerMethod(Method doMethod, Method undoMethod, const char* name = nullptr)
    {
        m_methodPairs.push_back(MethodPair{doMethod, undoMethod, name ? name : "<unknown>"});
    }

    virtual void unregisterAllMethods() { m_methodPairs.clear(); }

    // Stores the change (closing the group it opened itself), merges, and then, unless the caller
    // has already applied it, calls the do operation with the caller's own parameter object.
    virtual void recordChange(Method doMethod, const P& doParameters, const P& undoParameters,
                              bool alreadyApplied)
    {
        const bool openedHere = !m_isGrouping;
        if (openedHere)
            beginGroup();
        m_groups[m_position].push_back(Change{doMethod, doParameters, undoParameters});
        if (openedHere)
            endGroup();
        mergeChanges(m_groups);
        if (!alreadyApplied && m_pOwner && doMethod)
            (m_pOwner->*doMethod)(doParameters);
    }

    // Both are false while a group is open: its changes are carried out but not yet a step.
    virtual bool canUndo() const { return !m_isGrouping && !m_groups.empty() && m_position != 0; }
    virtual bool canRedo() const
    {
        return !m_isGrouping && !m_groups.empty() && m_position < m_groups.size();
    }

    // Last change first. Does nothing unless canUndo.
    virtual void undo()
    {
        if (!canUndo())
            return;
        // A copy: the owner's operations may touch the history.
        const Group group = m_groups[m_position - 1];
        for (auto it = group.rbegin(); it != group.rend(); ++it)
            if (const MethodPair* pair = findPair(it->m_doMethod))
                if (m_pOwner && pair->m_undoMethod)
                    (m_pOwner->*(pair->m_undoMethod))(it->m_undoParameters);
        if (m_position > 0)
            --m_position;
    }

    // First change first. Does nothing unless canRedo.
    virtual void redo()
    {
        if (!canRedo())
            return;
        const Group group = m_groups[m_position];
        for (const Change& change : group)
            if (const MethodPair* pair = findPair(change.m_doMethod))
                if (m_pOwner && pair->m_doMethod)
                    (m_pOwner->*(pair->m_doMethod))(change.m_doParameters);
        if (m_position < m_groups.size())
            ++m_position;
    }

    // Opens an empty group at m_position. An open group stays open with its changes.
    virtual void beginGroup()
    {
        if (m_isGrouping)
            return;
        m_isGrouping = true;
        m_groups.insert(m_groups.begin() + static_cast<std::ptrdiff_t>(m_position), Group());
    }

    // A group with changes becomes the newest done step and ends the redo history; an empty one
    // vanishes and leaves the history as it was.
    virtual void endGroup()
    {
        if (!m_isGrouping)
            return;
        m_isGrouping = false;
        if (m_position >= m_groups.size())
            return;
        if (m_groups[m_position].empty())
        {
            m_groups.erase(m_groups.begin() + static_cast<std::ptrdiff_t>(m_position));
            return;
        }
        ++m_position;
        m_groups.resize(m_position);
    }

    virtual bool isGrouping() const { return m_isGrouping; }

    // Whether two neighbouring changes become one; never in the template.
    virtual bool canMerge(const Change& earlier, const Change& later) const
    {
        (void)earlier;
        (void)later;
        return false;
    }

    // Joins neighbouring changes within each group, then neighbouring groups, wherever canMerge
    // allows. Called with the history's own list: a done group (or the open one) is never joined
    // with an undone one, which would redo or undo changes in the wrong state.
    virtual void mergeChanges(GroupList& groups)
    {
        size_t i = 0;
        while (i < groups.size())
        {
            Group& group = groups[i];
            for (size_t j = 0; j + 1 < group.size(); ++j)
            {
                while (j + 1 < group.size() && canMerge(group[j], group[j + 1]))
                {
                    group[j].m_doParameters = group[j + 1].m_doParameters;
                    group.erase(group.begin() + static_cast<std::ptrdiff_t>(j + 1));
                }
            }
            if (i + 1 < groups.size() && !groups[i].empty() && !groups[i + 1].empty() &&
                isDone(i) == isDone(i + 1) && canMerge(groups[i].back(), groups[i + 1].front()))
            {
                Group later = groups[i + 1];
                groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(i + 1));
                groups[i].insert(groups[i].end(), later.begin(), later.end());
                if (m_position > i)
                    --m_position;
                continue; // the joined group is merged again
            }
            ++i;
        }
    }

    const std::vector<MethodPair>& getMethodPairs() const { return m_methodPairs; }
    const GroupList& getGroups() const { return m_groups; }
    size_t getPosition() const { return m_position; }

protected:
    const MethodPair* findPair(Method doMethod) const
    {
        for (const MethodPair& pair : m_methodPairs)
            if (pair.m_doMethod == doMethod)
                return &pair;
        return nullptr;
    }

    // Carried out: below m_position, or the open group at m_position.
    bool isDone(size_t index) const { return index < m_position || (m_isGrouping && index == m_position); }

    C* m_pOwner; // not owned
    std::vector<MethodPair> m_methodPairs;
    GroupList m_groups;
    size_t m_position = 0;
    bool m_isGrouping = false;
};

} // namespace Weft
