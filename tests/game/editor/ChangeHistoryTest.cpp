/*
 * Drives a ChangeHistory over a toy castle whose whole state reads as a short string, so the
 * effect of undo and redo can be compared as text. Scenario steps are small commands: perform
 * parses one, works out the parameters that would reverse it, and passes both sets to
 * recordChange, which runs the operation unless told it has already happened. Operation pairs are
 * registered before the first change is recorded. The separate tests cover what the text cannot
 * show, such as how many groups are stored and what state the history is in while an operation
 * runs.
 */
#include "game/editor/ChangeHistory.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// One record type serves the three operations: addPiece and renamePiece read both fields,
// removePiece only the index. The default index of -1 means append when adding, and makes removing
// or renaming do nothing.
struct Params
{
    std::string code;
    int index = -1;
};

// A castle of one-letter pieces in a row, edited only through the history.
class Castle
{
public:
    // An index equal to the size is valid and appends; anything larger is ignored. On "ab", adding
    // c at 1 gives "acb", at 2 or -1 gives "abc", and at 3 changes nothing.
    void addPiece(const Params& p)
    {
        noteCall(p);
        const size_t at = p.index < 0 ? pieces.size() : static_cast<size_t>(p.index);
        if (at <= pieces.size())
            pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(at), p.code);
    }
    void removePiece(const Params& p)
    {
        noteCall(p);
        if (p.index >= 0 && static_cast<size_t>(p.index) < pieces.size())
            pieces.erase(pieces.begin() + p.index);
    }
    void renamePiece(const Params& p)
    {
        noteCall(p);
        if (p.index >= 0 && static_cast<size_t>(p.index) < pieces.size())
            pieces[static_cast<size_t>(p.index)] = p.code;
    }

    std::string text() const
    {
        std::string out;
        for (const std::string& piece : pieces)
            out += piece;
        return out;
    }

    // Runs at the start of each operation, before the index is checked, so refused calls are
    // counted too. With a history attached it also samples that history from inside the operation,
    // which shows what has been stored by then.
    void noteCall(const Params& p)
    {
        // Only the address is kept. The record may be gone once the call returns, so it is there
        // to be compared, not read through.
        lastParams = &p;
        if (history)
        {
            groupingDuringCall = history->isGrouping();
            groupsDuringCall = history->getGroups().size();
        }
        ++calls;
    }

    std::vector<std::string> pieces;
    Weft::ChangeHistory<Castle, Params>* history = nullptr;
    const Params* lastParams = nullptr;
    bool groupingDuringCall = false;
    size_t groupsDuringCall = 0;
    int calls = 0;
};

typedef Weft::ChangeHistory<Castle, Params> History;

// Two renames of the same piece become one change.
class MergingHistory : public History
{
public:
    using History::History;
    // Both changes must be renames of the same index. The merged change then keeps the earlier
    // undo side and the later do side: a to x to y to z undoes straight to a and redoes straight
    // to z.
    bool canMerge(const Change& earlier, const Change& later) const override
    {
        return earlier.m_doMethod == &Castle::renamePiece && later.m_doMethod == &Castle::renamePiece &&
               earlier.m_doParameters.index == later.m_doParameters.index;
    }
};

// Pairs are looked up by their do operation, so removePiece needs an entry of its own although it
// is already the undo side of addPiece. Rename reverses itself, given the old letter.
void registerCastleMethods(History& history)
{
    history.registerMethod(&Castle::addPiece, &Castle::removePiece, "add");
    history.registerMethod(&Castle::removePiece, &Castle::addPiece, "delete");
    history.registerMethod(&Castle::renamePiece, &Castle::renamePiece, "rename");
}

// One step of a scenario: an action, then the castle and the two queries after it.
struct Step
{
    const char* action;
    const char* castle;
    bool canUndo;
    bool canRedo;
};

// Actions: "add X" (append X), "del N", "ren N X", "applied X" (the castle appends X itself and
// the history only records it), "begin", "end", "undo", "redo", "clear".
void perform(Castle& castle, History& history, const std::string& action)
{
    std::istringstream in(action);
    std::string verb;
    in >> verb;
    if (verb == "add")
    {
        Params p;
        in >> p.code;
        // Taken before the change, the size is the index the appended piece will get: on "ab" the
        // new piece lands at 2, and undo removes index 2.
        const Params undo{"", static_cast<int>(castle.pieces.size())};
        history.recordChange(&Castle::addPiece, p, undo, false);
    }
    else if (verb == "applied")
    {
        std::string code;
        in >> code;
        // Changes the castle without going through addPiece. The size now includes the new piece,
        // hence the minus one in the undo index below.
        castle.pieces.push_back(code);
        history.recordChange(&Castle::addPiece, Params{code, -1},
                             Params{"", static_cast<int>(castle.pieces.size()) - 1}, true);
    }
    else if (verb == "del")
    {
        int index = 0;
        in >> index;
        // The letter is copied into the undo record before recordChange erases the piece. On "ab",
        // "del 0" stores a at index 0, so undo puts it back in front. The index must name an
        // existing piece.
        history.recordChange(&Castle::removePiece, Params{"", index},
                             Params{castle.pieces[static_cast<size_t>(index)], index}, false);
    }
    else if (verb == "ren")
    {
        Params p;
        in >> p.index >> p.code;
        history.recordChange(&Castle::renamePiece, p,
                             Params{castle.pieces[static_cast<size_t>(p.index)], p.index}, false);
    }
    else if (verb == "begin")
        history.beginGroup();
    else if (verb == "end")
        history.endGroup();
    else if (verb == "undo")
        history.undo();
    else if (verb == "redo")
        history.redo();
    else if (verb == "clear")
        history.clear();
    else
        FAIL() << "unknown action " << action;
}

struct Scenario
{
    const char* name;
    bool merging;
    std::vector<Step> steps;
};

// Each scenario starts with an empty castle and history. In the group scenario, undo from "b" puts
// a back at 0, removes index 1, then index 0, passing through "ab" and "a" to the empty castle. In
// the first merging scenario, the rename to w comes after the group has closed, yet still joins
// it: undo goes from w to a, not to z.
const Scenario s_scenarios[] = {
    {"ungrouped changes are one step each, undone last to first and redone first to last",
     false,
     {{"add a", "a", true, false},
      {"add b", "ab", true, false},
      {"add c", "abc", true, false},
      {"undo", "ab", true, true},
      {"undo", "a", true, true},
      {"undo", "", false, true},
      {"redo", "a", true, true},
      {"redo", "ab", true, true},
      {"redo", "abc", true, false}}},
    {"a group is one step: its changes undone last to first, redone first to last",
     false,
     {{"begin", "", false, false},
      {"add a", "a", false, false},
      {"add b", "ab", false, false},
      {"del 0", "b", false, false},
      {"end", "b", true, false},
      {"undo", "", false, true},
      {"redo", "b", true, false},
      {"undo", "", false, true}}},
    {"a new change drops the undone groups",
     false,
     {{"add a", "a", true, false},
      {"add b", "ab", true, false},
      {"add c", "abc", true, false},
      {"undo", "ab", true, true},
      {"undo", "a", true, true},
      {"add d", "ad", true, false},
      {"redo", "ad", true, false},
      {"undo", "a", true, true},
      {"undo", "", false, true}}},
    {"an empty group keeps the redo history",
     false,
     {{"add a", "a", true, false},
      {"add b", "ab", true, false},
      {"undo", "a", true, true},
      {"begin", "a", false, false},
      {"end", "a", true, true},
      {"redo", "ab", true, false}}},
    {"clear forgets every step but not the castle",
     false,
     {{"add a", "a", true, false},
      {"add b", "ab", true, false},
      {"undo", "a", true, true},
      {"clear", "a", false, false},
      {"add c", "ac", true, false},
      {"undo", "a", false, true},
      {"undo", "a", false, true}}},
    {"an applied change is stored without being done again, and undoes as any other",
     false,
     {{"applied a", "a", true, false},
      {"applied b", "ab", true, false},
      {"undo", "a", true, true},
      {"redo", "ab", true, false}}},
    {"clear also ends an open group",
     false,
     {{"begin", "", false, false},
      {"add a", "a", false, false},
      {"clear", "a", false, false},
      {"add b", "ab", true, false},
      {"undo", "a", false, true},
      {"end", "a", false, true},
      {"redo", "ab", true, false}}},
    {"a second begin keeps the open group and its changes",
     false,
     {{"begin", "", false, false},
      {"add a", "a", false, false},
      {"begin", "a", false, false},
      {"add b", "ab", false, false},
      {"end", "ab", true, false},
      {"undo", "", false, true},
      {"redo", "ab", true, false}}},
    {"undo and redo are refused while a group is open",
     false,
     {{"add a", "a", true, false},
      {"add b", "ab", true, false},
      {"undo", "a", true, true},
      {"begin", "a", false, false},
      {"undo", "a", false, false},
      {"redo", "a", false, false},
      {"ren 0 x", "x", false, false},
      {"undo", "x", false, false},
      {"end", "x", true, false},
      {"undo", "a", true, true},
      {"undo", "", false, true}}},
    {"merged renames of one piece undo to the first state",
     true,
     {{"add a", "a", true, false},
      {"begin", "a", false, false},
      {"ren 0 x", "x", false, false},
      {"ren 0 y", "y", false, false},
      {"ren 0 z", "z", false, false},
      {"end", "z", true, false},
      {"undo", "a", true, true},
      {"redo", "z", true, false},
      {"ren 0 w", "w", true, false},
      {"undo", "a", true, true},
      {"undo", "", false, true}}},
    {"merging never joins the open group with an undone one",
     true,
     {{"add a", "a", true, false},
      {"ren 0 x", "x", true, false},
      {"undo", "a", true, true},
      {"begin", "a", false, false},
      {"ren 0 y", "y", false, false},
      {"end", "y", true, false},
      {"undo", "a", true, true},
      {"redo", "y", true, false}}},
};

TEST(ChangeHistory, Scenarios)
{
    for (const Scenario& scenario : s_scenarios)
    {
        // Declared before the history, which is given its address, so the castle is destroyed
        // after it.
        Castle castle;
        std::unique_ptr<History> history(scenario.merging ? new MergingHistory(&castle)
                                                          : new History(&castle));
        registerCastleMethods(*history);
        int n = 0;
        for (const Step& step : scenario.steps)
        {
            ++n;
            // An unknown action fails the test but returns only from perform, so the remaining
            // steps still run.
            perform(castle, *history, step.action);
            const std::string where =
                std::string(scenario.name) + ", step " + std::to_string(n) + " (" + step.action + ")";
            EXPECT_EQ(step.castle, castle.text()) << where;
            EXPECT_EQ(step.canUndo, history->canUndo()) << where;
            EXPECT_EQ(step.canRedo, history->canRedo()) << where;
        }
    }
}

TEST(ChangeHistory, GroupCountsAfterUndoneGroupsAreDropped)
{
    Castle castle;
    History history(&castle);
    registerCastleMethods(history);
    for (const char* action : {"add a", "add b", "add c", "undo", "undo", "add d"})
        perform(castle, history, action);
    // Two undos leave only a in effect. Adding d drops the groups of b and c, leaving those of a
    // and d; had they been kept, there would be four.
    EXPECT_EQ(2u, history.getGroups().size());
    EXPECT_EQ(2u, history.getPosition());
}

TEST(ChangeHistory, DoOperationRunsOnTheCallersRecordAfterTheChangeIsStoredAndItsGroupClosed)
{
    Castle castle;
    History history(&castle);
    castle.history = &history;
    registerCastleMethods(history);

    // A named record, so its address can be compared with the one the castle was given; a stored
    // copy would have a different address.
    const Params first{"a", -1};
    history.recordChange(&Castle::addPiece, first, Params{"", 0}, false);
    EXPECT_EQ(&first, castle.lastParams);
    EXPECT_FALSE(castle.groupingDuringCall);
    // The count is already 1 inside the call, so the change was stored before the operation ran.
    EXPECT_EQ(1u, castle.groupsDuringCall);

    history.beginGroup();
    const Params second{"b", -1};
    history.recordChange(&Castle::addPiece, second, Params{"", 1}, false);
    EXPECT_TRUE(castle.groupingDuringCall);
    history.endGroup();

    const int calls = castle.calls;
    // Passing true records the change without running it: the call count stays the same and no c
    // appears in the castle.
    history.recordChange(&Castle::addPiece, Params{"c", -1}, Params{"", 2}, true);
    EXPECT_EQ(calls, castle.calls);
    EXPECT_EQ("ab", castle.text());
}

TEST(ChangeHistory, PairsAreFoundByTheirDoOperation)
{
    Castle castle;
    History history(&castle);
    EXPECT_FALSE(history.isMethodRegistered(&Castle::addPiece));
    history.registerMethod(&Castle::addPiece, &Castle::removePiece, "add");
    history.registerMethod(&Castle::renamePiece, &Castle::renamePiece);
    EXPECT_TRUE(history.isMethodRegistered(&Castle::addPiece));
    // Being the undo side of a registered pair does not make an operation recordable as a change
    // in its own right.
    EXPECT_FALSE(history.isMethodRegistered(&Castle::removePiece));
    ASSERT_EQ(2u, history.getMethodPairs().size());
    EXPECT_STREQ("add", history.getMethodPairs()[0].m_name);
    EXPECT_STREQ("<unknown>", history.getMethodPairs()[1].m_name);
    history.unregisterAllMethods();
    EXPECT_FALSE(history.isMethodRegistered(&Castle::addPiece));
}

TEST(ChangeHistory, UndoAndRedoWithoutStepsDoNothing)
{
    Castle castle;
    // Set directly, so the castle has something to lose while the call count stays at zero. The
    // unmatched endGroup must not store an empty group either.
    castle.pieces = {"a"};
    History history(&castle);
    registerCastleMethods(history);
    history.undo();
    history.redo();
    history.endGroup();
    EXPECT_EQ(0, castle.calls);
    EXPECT_EQ(0u, history.getPosition());
    EXPECT_TRUE(history.getGroups().empty());
}

} // namespace
