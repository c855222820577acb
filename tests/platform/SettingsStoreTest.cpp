/*
 * Exercises a settings store that keeps each top-level key in a file of its own, mostly through
 * bridge functions that read and write nested dictionaries on a stack. Helpers turn in-memory
 * trees into bridge calls and back, so that a test can compare what it stored with what it reads.
 * Calling reset() on the shared store makes the next read come from disk, as in a fresh process.
 * Forked children and a hook called at the steps of a write interrupt it at chosen points, and the
 * tests then look at the files and trees left behind.
 */
#include "engine/core/Platform.h"
#include "platform/SettingsStore.h"
#include "platform/StoreFileFormat.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Weft;
using Platform::SettingsStore;
using Platform::StoreDictionary;
using Platform::StoreDictionaryPtr;

namespace
{

// Trees are built and compared as store dictionaries, and travel only through the bridge.
StoreDictionaryPtr tree(std::map<std::string, std::string> texts,
                        std::map<std::string, StoreDictionaryPtr> children = {})
{
    auto result = std::make_shared<StoreDictionary>();
    for (auto& pair : texts)
        result->m_entries[pair.first].text = pair.second;
    // Runs after the texts, so a key given in both maps ends up marked as a dictionary.
    for (auto& pair : children)
    {
        Platform::StoreEntry& entry = result->m_entries[pair.first];
        entry.isDictionary = true;
        entry.dictionary = pair.second;
    }
    return result;
}

// Fills the dictionary last begun for writing: the texts go in as one batch, then each child
// between its own begin and end. The caller must have called storeBeginWrite first, as storeTree
// does.
void writeEntries(const StoreDictionary& dictionary)
{
    std::map<std::string, std::string> texts;
    for (const auto& pair : dictionary.m_entries)
    {
        if (!pair.second.isDictionary)
            texts[pair.first] = pair.second.text;
    }
    Platform::storeWriteValues(texts);
    for (const auto& pair : dictionary.m_entries)
    {
        if (pair.second.isDictionary)
        {
            // A child is begun without a name, filled by the recursion, and gets its key only when
            // it is ended and attached to the dictionary around it.
            Platform::storeBeginWrite();
            writeEntries(*pair.second.dictionary);
            Platform::storeEndWrite(pair.first);
        }
    }
}

// The outermost storeEndWrite names the top-level key and triggers the write to disk; tests
// inspect the file straight after this call.
void storeTree(const std::string& key, const StoreDictionaryPtr& dictionary)
{
    Platform::storeBeginWrite();
    writeEntries(*dictionary);
    Platform::storeEndWrite(key);
}

// Mirrors writeEntries for the dictionary currently open for reading. Each successful open is
// matched by one close, so the stack is as deep on return as it was on entry.
void readEntries(StoreDictionary& into)
{
    std::map<std::string, std::string> texts;
    Platform::storeReadValues(texts);
    for (const auto& pair : texts)
        into.m_entries[pair.first].text = pair.second;
    std::vector<std::string> names;
    Platform::storeReadChildNames(names);
    for (const std::string& name : names)
    {
        // Marked as a dictionary before the open is tried, so a listed child that fails to open
        // shows up as an empty one and the comparison with the written tree can notice it.
        Platform::StoreEntry& entry = into.m_entries[name];
        entry.isDictionary = true;
        entry.dictionary = std::make_shared<StoreDictionary>();
        if (Platform::storeOpenForRead(name))
        {
            readEntries(*entry.dictionary);
            Platform::storeClose();
        }
    }
}

// The stored tree under key, or null when there is none.
StoreDictionaryPtr loadTree(const std::string& key)
{
    // A failed open pushes nothing, so this early return must not call storeClose.
    if (!Platform::storeOpenForRead(key))
        return nullptr;
    auto result = std::make_shared<StoreDictionary>();
    readEntries(*result);
    Platform::storeClose();
    return result;
}

// Returns an empty string for a file that cannot be opened, so a missing file and an empty one
// look the same here.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Returns an empty set when the folder cannot be opened, so a test can state that nothing was
// written even if the folder was never created.
std::set<std::string> filesIn(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str()))
    {
        while (dirent* entry = ::readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        ::closedir(dir);
    }
    return names;
}

// Goes line by line, so the prefix counts only where a line begins, and a last line without a line
// break counts too. With the prefix "ERROR: ", the text "ERROR: a\nsee ERROR: b" gives 1.
size_t countLinesStartingWith(const std::string& text, const std::string& prefix)
{
    size_t count = 0;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(start, prefix.size(), prefix) == 0)
            ++count;
        start = end + 1;
    }
    return count;
}

// Runs body in a child process and returns its wait status.
template <class Body>
int runInChild(Body body)
{
    // The child inherits a copy of the stdio buffers; anything unflushed could be printed by both
    // processes.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        body();
        // Ends the child without returning into the test runner. No destructors or exit handlers
        // run, so the temporary folder stays in place for the parent.
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Holds each byte value once in ascending order, starting with the nul.
std::string allBytes()
{
    std::string bytes;
    for (int c = 0; c < 256; ++c)
        bytes += static_cast<char>(c);
    return bytes;
}

class SettingsStoreTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The store outlives the test, while the hook's context often points to a local of the
        // test body. Clearing it here also covers tests that an ASSERT left early.
        SettingsStore::getInstance().setWriteStepHook(nullptr, nullptr);
        // Each open and begin must have been closed again, or the leftover dictionary would still
        // be on the shared stack when the next test starts.
        EXPECT_TRUE(Platform::s_dictionaryStack.empty());
    }

    std::string fileOf(const std::string& key) const
    {
        return m_data.getSettingsPath() + "/" + SettingsStore::fileNameForKey(key);
    }

    WeftTest::TempDataDir m_data;
};

} // namespace

TEST_F(SettingsStoreTest, TreeSurvivesAFreshProcess)
{
    const StoreDictionaryPtr written =
        tree({{"currentSkin", "2"}, {"level", "3~12:100,-20@45|7:0,0@0|"}},
             {{"skins", tree({{"skin_2", "1"}})}, {"empty", tree({})}});
    storeTree("player-data", written);

    const int status = runInChild([&] {
        // The fork also copied the parent's store, so its state has to go before the child's read
        // can prove anything about the file.
        SettingsStore::getInstance().reset();
        const StoreDictionaryPtr read = loadTree("player-data");
        // The exit status carries the result, because a failure recorded by the test library in
        // the child would never reach the parent.
        if (!read || *read != *written)
            std::_Exit(1);
        storeTree("from-child", tree({{"a", "1"}}));
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent has not touched this key before, so the tree can only come from the file the
    // child wrote.
    const StoreDictionaryPtr fromChild = loadTree("from-child");
    ASSERT_NE(fromChild, nullptr);
    EXPECT_TRUE(*fromChild == *tree({{"a", "1"}}));
}

TEST_F(SettingsStoreTest, KeysAndTextsOfAnyBytesRoundTrip)
{
    // The explicit length 3 keeps the nul between a and b. The same string then serves as
    // top-level key, entry key, text and part of a child key, so each of those places has to cope
    // with all byte values.
    const std::string strange = std::string("a\0b", 3) + "\n\r\t ~|@%/../" + allBytes();
    const StoreDictionaryPtr written = tree({{strange, strange}, {"", ""}, {"  spaced  ", "  \n  "}},
                                            {{strange + "child", tree({{strange, "x"}})}});
    storeTree(strange, written);
    SettingsStore::getInstance().reset();
    const StoreDictionaryPtr read = loadTree(strange);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == *written);
}

TEST_F(SettingsStoreTest, TextsAndChildrenAreReadSeparately)
{
    storeTree("t", tree({{"a", "1"}, {"b", "2"}}, {{"c", tree({{"d", "4"}})}, {"e", tree({})}}));
    ASSERT_TRUE(Platform::storeOpenForRead("t"));
    // The stale entries here and below show that reading replaces the output and does not add to
    // it.
    std::map<std::string, std::string> texts = {{"stale", "x"}};
    Platform::storeReadValues(texts);
    EXPECT_EQ(texts, (std::map<std::string, std::string> {{"a", "1"}, {"b", "2"}}));
    std::vector<std::string> names = {"stale"};
    Platform::storeReadChildNames(names);
    EXPECT_EQ(names, (std::vector<std::string> {"c", "e"}));

    // A text where a dictionary is expected counts as absent and pushes nothing.
    EXPECT_FALSE(Platform::storeOpenForRead("a"));
    EXPECT_FALSE(Platform::storeOpenForRead("missing"));
    // Only "t" is still open after the two failed opens.
    EXPECT_EQ(Platform::s_dictionaryStack.size(), 1u);
    Platform::storeClose();
}

TEST_F(SettingsStoreTest, AKeyUsedForATextAndAChildKeepsTheChild)
{
    Platform::storeBeginWrite();
    Platform::storeWriteValues({{"k", "text"}, {"other", "1"}});
    Platform::storeBeginWrite();
    Platform::storeWriteValues({{"inner", "2"}});
    // Ends the inner dictionary under a key that already holds a text; the child takes its place
    // and "other" is unaffected.
    Platform::storeEndWrite("k");
    Platform::storeEndWrite("both");
    SettingsStore::getInstance().reset();
    const StoreDictionaryPtr read = loadTree("both");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == *tree({{"other", "1"}}, {{"k", tree({{"inner", "2"}})}}));
}

TEST_F(SettingsStoreTest, ATopLevelWriteReplacesTheWholeTree)
{
    storeTree("t", tree({{"a", "1"}, {"b", "2"}}, {{"c", tree({{"d", "4"}})}}));
    // Nothing is merged: a, b and the child c are gone afterwards, and z is the only entry left.
    storeTree("t", tree({{"z", "26"}}));
    SettingsStore::getInstance().reset();
    const StoreDictionaryPtr read = loadTree("t");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == *tree({{"z", "26"}}));
}

TEST_F(SettingsStoreTest, MissingKeysAndAnEmptyStackAreHarmless)
{
    EXPECT_FALSE(Platform::storeOpenForRead("never-written"));
    // With nothing open, closing, ending and writing have no effect, while the two reads still
    // clear their outputs.
    Platform::storeClose();
    Platform::storeEndWrite("nothing-open");
    Platform::storeWriteValues({{"a", "1"}});
    std::map<std::string, std::string> texts = {{"stale", "x"}};
    Platform::storeReadValues(texts);
    EXPECT_TRUE(texts.empty());
    std::vector<std::string> names = {"stale"};
    Platform::storeReadChildNames(names);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(filesIn(m_data.getSettingsPath()).empty());
}

TEST_F(SettingsStoreTest, FileNamesStayInsideTheFolderAndNeverCollide)
{
    const std::string longKey(1000, 'a');
    // Several keys are near twins that a careless mapping would join: a/b and a%2Fb, A and a, two
    // long keys that differ by one final b, and two runs of 80 \xff bytes that differ only in the
    // last character.
    const std::vector<std::string> keys = {
        "player-data", "unlocked-ammo1", "", ".", "..", "../escape", "/", "a/b", "a%2Fb", "A", "a", "con",
        std::string(1, '\0'), "\n", longKey, longKey + "b", std::string(300, '/'),
        std::string(80, '\xff') + "x", std::string(80, '\xff') + "y"};
    std::set<std::string> fileNames;
    for (const std::string& key : keys)
    {
        const std::string name = SettingsStore::fileNameForKey(key);
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
        EXPECT_NE(name, ".");
        EXPECT_NE(name, "..");
        // Room for the temporary and aside suffixes within NAME_MAX.
        EXPECT_LE(name.size(), 210u) << name;
        fileNames.insert(name);
        storeTree(key, tree({{"key", key}}));
    }
    // The set swallows duplicates, so two keys with the same file name would make it smaller than
    // the list.
    EXPECT_EQ(fileNames.size(), keys.size());
    EXPECT_EQ(SettingsStore::fileNameForKey("player-data"), "player-data.store");
    EXPECT_EQ(filesIn(m_data.getSettingsPath()), fileNames);
    // A key such as ../escape that was used as a path would have left its file here, beside the
    // settings folder.
    EXPECT_EQ(filesIn(m_data.getPath()), (std::set<std::string> {"settings"}));

    SettingsStore::getInstance().reset();
    for (const std::string& key : keys)
    {
        const StoreDictionaryPtr read = loadTree(key);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(*read == *tree({{"key", key}}));
    }
}

TEST_F(SettingsStoreTest, AFileThatDoesNotParseIsMovedAsideWithOneWarning)
{
    const std::string path = fileOf("player-data");
    storeTree("player-data", tree({{"a", "1"}}));
    storeTree("other", tree({{"b", "2"}}));
    const std::string good = readBytes(path);
    // Well-formed bytes in the wrong place: the file name is right for "player-data", so only the
    // contents can show that they belong to another key.
    const std::string otherKeysFile = readBytes(fileOf("other"));

    struct Corruption
    {
        const char* what;
        std::string bytes;
    };
    const Corruption corruptions[] = {
        {"truncated", good.substr(0, good.size() - 5)},
        {"garbage", "\x89PNG not settings at all"},
        {"empty", ""},
        {"another key's file", otherKeysFile},
    };
    // Follows the number in the suffix, which goes up by one with each file moved: the four
    // corruptions end in .unreadable-1 to .unreadable-4 and the folder made further down in
    // .unreadable-5.
    int aside = 0;
    for (const Corruption& c : corruptions)
    {
        // There is no reset() between the damage and the read, so the store has to look at the
        // file again and cannot answer from the tree it wrote earlier.
        writeBytes(path, c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(loadTree("player-data"), nullptr) << c.what;
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countLinesStartingWith(messages, "WARNING: "), 1u) << c.what << ": " << messages;
        EXPECT_EQ(messages.find("ERROR"), std::string::npos);
        ++aside;
        // Moved, not copied: the key reads as absent, and every earlier aside file is kept.
        EXPECT_FALSE(std::ifstream(path).good()) << c.what;
        EXPECT_EQ(readBytes(path + ".unreadable-" + std::to_string(aside)), c.bytes) << c.what;
    }
    EXPECT_EQ(readBytes(path + ".unreadable-1"), corruptions[0].bytes);

    // Something that is not a file at all is moved aside the same way.
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadTree("player-data"), nullptr);
    EXPECT_EQ(countLinesStartingWith(testing::internal::GetCapturedStderr(), "WARNING: "), 1u);
    ++aside;
    struct stat info {};
    EXPECT_EQ(::stat((path + ".unreadable-" + std::to_string(aside)).c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));

    // A pipe without a writer: a plain blocking open would hang the test here, so the store has to
    // reject it without waiting for data.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadTree("player-data"), nullptr);
    EXPECT_EQ(countLinesStartingWith(testing::internal::GetCapturedStderr(), "WARNING: "), 1u);

    // The key can be written again afterwards.
    storeTree("player-data", tree({{"fresh", "1"}}));
    SettingsStore::getInstance().reset();
    const StoreDictionaryPtr read = loadTree("player-data");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == *tree({{"fresh", "1"}}));
}

TEST_F(SettingsStoreTest, WritingOverAFileThatDoesNotParseMovesItAsideFirst)
{
    // The store creates its folder when it writes, but this test needs a file in it before the
    // first write.
    ASSERT_EQ(::mkdir(m_data.getSettingsPath().c_str(), 0755), 0);
    const std::string path = fileOf("user-levels");
    writeBytes(path, "hand-edited, not ours");
    testing::internal::CaptureStderr();
    // The write has to examine the file it is about to replace, since renaming over it would
    // destroy contents that the store did not produce.
    storeTree("user-levels", tree({{"slot0", "1~"}}));
    EXPECT_EQ(countLinesStartingWith(testing::internal::GetCapturedStderr(), "WARNING: "), 1u);
    EXPECT_EQ(readBytes(path + ".unreadable-1"), "hand-edited, not ours");
    SettingsStore::getInstance().reset();
    const StoreDictionaryPtr read = loadTree("user-levels");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == *tree({{"slot0", "1~"}}));
}

namespace
{
// Handed to the hook by address, so a test can end the failure by clearing the flag while the hook
// stays installed.
struct FailAt
{
    SettingsStore::WriteStep step;
    bool failing;
};

// Returning false makes the store treat that step as failed; true lets the write go on.
bool failAtStep(SettingsStore::WriteStep step, void* context)
{
    const FailAt& failAt = *static_cast<const FailAt*>(context);
    return !(failAt.failing && step == failAt.step);
}
} // namespace

TEST_F(SettingsStoreTest, AFailedWriteKeepsTheOldFileSaysSoAndIsRetriedAtTheNextFlush)
{
    // These are the steps before the rename. Until then the old file still stands under its own
    // name, which is why a failure at any of them can leave its bytes untouched.
    const SettingsStore::WriteStep steps[] = {SettingsStore::WS_TemporaryCreated,
                                              SettingsStore::WS_TemporaryWritten,
                                              SettingsStore::WS_TemporarySynced};
    const std::string path = fileOf("player-data");
    for (SettingsStore::WriteStep step : steps)
    {
        storeTree("player-data", tree({{"version", "old"}}));
        const std::string oldBytes = readBytes(path);

        FailAt failAt {step, true};
        SettingsStore::getInstance().setWriteStepHook(&failAtStep, &failAt);
        testing::internal::CaptureStderr();
        storeTree("player-data", tree({{"version", "new"}}));
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countLinesStartingWith(messages, "ERROR: "), 1u) << step << ": " << messages;
        EXPECT_EQ(readBytes(path), oldBytes) << step;
        for (const std::string& name : filesIn(m_data.getSettingsPath()))
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "temporary file left: " << name;

        // This process sees what it set while the write is pending.
        StoreDictionaryPtr read = loadTree("player-data");
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(*read == *tree({{"version", "new"}}));

        // The next flush, of any tree, writes it.
        failAt.failing = false;
        // Ending this write also flushes the pending "player-data". The hook is still installed
        // but now lets the steps pass.
        storeTree("other", tree({}));
        SettingsStore::getInstance().setWriteStepHook(nullptr, nullptr);
        // Has to come after the flush: the pending tree was readable from memory, and only a read
        // after the reset proves that it reached the file.
        SettingsStore::getInstance().reset();
        read = loadTree("player-data");
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(*read == *tree({{"version", "new"}})) << step;
    }
}

TEST_F(SettingsStoreTest, AnUnusableFolderIsReportedAndRetried)
{
    // A regular file occupies the folder's path, so the folder can be neither created nor opened.
    writeBytes(m_data.getSettingsPath(), "a file where the folder should be");
    testing::internal::CaptureStderr();
    storeTree("player-data", tree({{"a", "1"}}));
    EXPECT_EQ(countLinesStartingWith(testing::internal::GetCapturedStderr(), "ERROR: "), 1u);
    // The obstacle is left as it was, unlike a settings file that does not parse, which gets moved
    // aside.
    EXPECT_EQ(readBytes(m_data.getSettingsPath()), "a file where the folder should be");

    ASSERT_EQ(::unlink(m_data.getSettingsPath().c_str()), 0);
    // With the path free again, storing another key also writes the tree still pending from the
    // failed attempt.
    storeTree("other", tree({}));
    SettingsStore::getInstance().reset();
    const StoreDictionaryPtr read = loadTree("player-data");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == *tree({{"a", "1"}}));
}

namespace
{
// SIGKILL cannot be caught, so no cleanup code runs and the folder stays exactly as it was at that
// step.
bool killAtStep(SettingsStore::WriteStep step, void* context)
{
    if (step == *static_cast<const SettingsStore::WriteStep*>(context))
        ::raise(SIGKILL);
    return true;
}
} // namespace

TEST_F(SettingsStoreTest, AProcessKilledAtAnyStepLeavesTheOldOrTheNewTree)
{
    const StoreDictionaryPtr oldTree = tree({{"version", "old"}}, {{"child", tree({{"x", "1"}})}});
    const StoreDictionaryPtr newTree = tree({{"version", "new"}, {"more", std::string(100000, 'n')}});
    // The rename decides the outcome: a process killed before it leaves the old tree, and one
    // killed after it leaves the new one. That holds even before the folder is synced, because the
    // death of a process, unlike a power failure, does not lose what the kernel has already
    // accepted.
    const struct
    {
        SettingsStore::WriteStep step;
        bool expectNew;
    } cases[] = {
        {SettingsStore::WS_TemporaryCreated, false}, {SettingsStore::WS_TemporaryWritten, false},
        {SettingsStore::WS_TemporarySynced, false},  {SettingsStore::WS_Renamed, true},
        {SettingsStore::WS_FolderSynced, true},
    };
    for (const auto& c : cases)
    {
        storeTree("player-data", oldTree);
        SettingsStore::WriteStep step = c.step;
        const int status = runInChild([&] {
            // Installed in the child only, so the parent's own writes in the next round run
            // through.
            SettingsStore::getInstance().setWriteStepHook(&killAtStep, &step);
            storeTree("player-data", newTree);
        });
        // Death by a signal shows that the step was really reached; a normal exit would mean that
        // the hook never matched.
        ASSERT_TRUE(WIFSIGNALED(status)) << c.step;
        testing::internal::CaptureStderr();
        const StoreDictionaryPtr read = loadTree("player-data");
        // A temporary file left by the killed child is no reason for a warning.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.step;
        ASSERT_NE(read, nullptr) << c.step;
        EXPECT_TRUE(*read == *(c.expectNew ? newTree : oldTree)) << c.step;
    }
}

namespace
{
// Tells the test through a pipe that the temporary file is written, then waits to be killed.
int s_pausedWriterPipe = -1;
bool pauseWhenWritten(SettingsStore::WriteStep step, void*)
{
    // The byte is sent only once the temporary file exists. Since pause() returns after a handled
    // signal, the loop is what holds the writer at this step until SIGKILL.
    if (step == SettingsStore::WS_TemporaryWritten)
    {
        const char ready = 1;
        if (::write(s_pausedWriterPipe, &ready, 1) == 1)
            for (;;)
                ::pause();
    }
    return true;
}

// Looks for the marker anywhere in the name, so files that merely resemble the store's temporaries
// are listed too.
std::set<std::string> temporariesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const std::string& name : filesIn(folder))
        if (name.find(".tmp-") != std::string::npos)
            names.insert(name);
    return names;
}
} // namespace

TEST_F(SettingsStoreTest, TemporariesOfInterruptedWritesAreRemovedWhenTheFolderIsFirstOpened)
{
    const StoreDictionaryPtr oldTree = tree({{"version", "old"}});
    storeTree("player-data", oldTree);
    const std::string folder = m_data.getSettingsPath();
    // Has the .tmp- marker but is not named like a temporary of a settings file, so the cleanup
    // has to leave it.
    writeBytes(folder + "/notes.tmp-123456", "not a settings write");

    // A writer killed after writing its temporary file.
    SettingsStore::WriteStep step = SettingsStore::WS_TemporaryWritten;
    const int status = runInChild([&] {
        SettingsStore::getInstance().setWriteStepHook(&killAtStep, &step);
        storeTree("player-data", tree({{"version", "lost"}}));
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::set<std::string> dead = temporariesIn(folder);
    ASSERT_EQ(dead.size(), 2u); // with the foreign file

    // A writer still at work on the other tree.
    int fds[2];
    // Must be created before the fork, so that both processes hold the same pipe.
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t writer = ::fork();
    if (writer == 0)
    {
        s_pausedWriterPipe = fds[1];
        SettingsStore::getInstance().setWriteStepHook(&pauseWhenWritten, nullptr);
        storeTree("other-data", tree({{"version", "busy"}}));
        std::_Exit(0);
    }
    char ready = 0;
    // Blocks until the writer reports its temporary file; without this wait the listing below
    // could run too early and miss it.
    ASSERT_EQ(::read(fds[0], &ready, 1), 1);
    ::close(fds[0]);
    ::close(fds[1]);
    const std::set<std::string> withLive = temporariesIn(folder);
    // The dead writer's file, the live writer's file and the foreign one.
    ASSERT_EQ(withLive.size(), 3u);

    // A fresh process: the dead writer's file goes, the live writer's and the foreign one stay.
    SettingsStore::getInstance().reset();
    testing::internal::CaptureStderr();
    const StoreDictionaryPtr read = loadTree("player-data");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == *oldTree);
    std::set<std::string> left = temporariesIn(folder);
    EXPECT_EQ(left.size(), 2u);
    EXPECT_EQ(left.count("notes.tmp-123456"), 1u);
    for (const std::string& name : dead)
    {
        if (name != "notes.tmp-123456")
        {
            EXPECT_EQ(left.count(name), 0u) << name;
        }
    }

    // Only the first opening looks: the writer's file outlives it until another fresh start.
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    // No reset() before this read, so the folder counts as already opened and the orphaned file is
    // still there: it and the foreign one make 2.
    loadTree("player-data");
    EXPECT_EQ(temporariesIn(folder).size(), 2u);
    SettingsStore::getInstance().reset();
    storeTree("player-data", oldTree); // a write opens the folder as well
    EXPECT_EQ(temporariesIn(folder), std::set<std::string>{"notes.tmp-123456"});
    // The writer was killed before its rename, so its key never got a file.
    EXPECT_EQ(filesIn(folder).count(SettingsStore::fileNameForKey("other-data")), 0u);
}

TEST_F(SettingsStoreTest, AProcessKilledAtRandomMomentsNeverLeavesATornTree)
{
    // Every entry of one generation holds the generation number: a torn tree would mix them.
    auto generation = [](int g) {
        std::map<std::string, std::string> texts;
        // 200 texts of a little over 4000 bytes come to about 800 kB per generation, which gives
        // the kill a fair chance of landing in the middle of a write.
        for (int i = 0; i < 200; ++i)
            texts["entry" + std::to_string(i)] = std::to_string(g) + std::string(4000, 'x');
        return tree(texts);
    };
    storeTree("player-data", generation(0));
    // A fixed seed repeats the same delays in each run, though how far the child gets in that time
    // still depends on scheduling.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicroseconds(0, 30000);
    for (int round = 0; round < 12; ++round)
    {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            // Ends only through SIGKILL. Each round counts from 1 again, and a child killed before
            // its first rename leaves the tree of an earlier round, so the parent cannot expect a
            // particular generation.
            for (int g = 1;; ++g)
                storeTree("player-data", generation(g));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        testing::internal::CaptureStderr();
        const StoreDictionaryPtr read = loadTree("player-data");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << round;
        ASSERT_NE(read, nullptr) << round;
        ASSERT_EQ(read->m_entries.size(), 200u);
        // Any complete generation will do, so the entries are compared with each other: if some
        // began with 3 and others with 4, the tree would be a mix of two writes.
        const std::string first = read->m_entries.begin()->second.text;
        for (const auto& entry : read->m_entries)
            ASSERT_EQ(entry.second.text, first) << round;
    }
}
