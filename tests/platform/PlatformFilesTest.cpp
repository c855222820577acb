/*
 * Checks how resource names turn into paths, where the documents folder lies and how a file is
 * read into a string. The resource tests share a fixture that fills a temporary folder and points
 * WEFT_RESOURCE_DIR at it before each test. The other tests use a temporary data folder and show
 * that a failed read leaves the caller's string as it was.
 */
#include "engine/core/Platform.h"
#include "support/TempDataDir.h"
#include "support/TempResourceDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace Weft;

namespace
{

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class ResourceFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_resources.getPath();
        for (const char* name : {"config.xml", "a.b.c", "readme.readme", "plain", ".png", "sub/inner.txt"})
            m_resources.writeFile(name, name);
        ::mkdir((m_folder + "/folder.xml").c_str(), 0755);
        // A real file for the escape test to aim at; with nothing there, an empty path could
        // simply mean not found.
        writeFile(m_resources.getOutsidePath() + "/outside.xml", "secret");
        // A trailing slash on the variable changes nothing.
        ::setenv("WEFT_RESOURCE_DIR", (m_folder + "/").c_str(), 1);
    }

    WeftTest::TempResourceDir m_resources;
    std::string m_folder;
};

} // namespace

TEST_F(ResourceFolderTest, FileNamesSplitAtTheLastDot)
{
    struct Case
    {
        const char* fileName;
        const char* found; // relative to the folder, or null
    };
    const Case cases[] = {
        {"config.xml", "config.xml"},
        {"a.b.c", "a.b.c"},
        {"readme", "readme.readme"}, // no dot: name and type are both the whole name
        {"plain", nullptr},          // looks for plain.plain
        {"plain.", "plain"},         // empty type: the name alone
        {".png", ".png"},            // empty name
        {"sub/inner.txt", "sub/inner.txt"},
        {"missing.xml", nullptr},
        {"folder.xml", nullptr}, // a folder is not a resource
        {"", nullptr},
    };
    for (const Case& c : cases)
    {
        // An empty path is how a failed lookup is reported, so a null entry in the table expects
        // "".
        const std::string expected = c.found ? m_folder + "/" + c.found : "";
        EXPECT_EQ(Platform::getResourcePath(c.fileName), expected) << c.fileName;
    }
}

TEST_F(ResourceFolderTest, NamesNeverEscapeTheResourceFolder)
{
    for (const char* name : {"../outside.xml", "sub/../../outside.xml", "..", "/etc/hostname", "sub/.."})
    {
        EXPECT_EQ(Platform::getResourcePath(name), "") << name;
        EXPECT_FALSE(Platform::resourceExists(name, "")) << name;
    }
    EXPECT_EQ(Platform::getBundleResourcePath("../outside", "xml"), "");
    // The climb sits in the type here: joined as config./../../outside.xml it leads out just as
    // one in the name would.
    EXPECT_EQ(Platform::getBundleResourcePath("config", "/../../outside.xml"), "");
}

TEST_F(ResourceFolderTest, BundleResourceByNameAndType)
{
    EXPECT_EQ(Platform::getBundleResourcePath("config", "xml"), m_folder + "/config.xml");
    EXPECT_TRUE(Platform::resourceExists("config", "xml"));
    EXPECT_FALSE(Platform::resourceExists("config", "caf"));
    EXPECT_EQ(Platform::getBundleResourcePath("config", nullptr), "");
    EXPECT_EQ(Platform::getBundleResourcePath(nullptr, nullptr), "");
}

TEST(PlatformFiles, DocumentsFolderIsTheOverriddenUserDataFolder)
{
    WeftTest::TempDataDir data;
    EXPECT_EQ(Platform::getDocumentsDirectory(), data.getPath());
    ::setenv("WEFT_USER_DATA_DIR", (data.getPath() + "//").c_str(), 1);
    // Both added slashes are dropped from the result.
    EXPECT_EQ(Platform::getDocumentsDirectory(), data.getPath());
}

TEST(PlatformFiles, ReadFileToStringTakesEveryByteUnchanged)
{
    WeftTest::TempDataDir data;
    // The explicit length keeps what follows the embedded nul: 4 for "line", 2 for the line break,
    // 3 for "nul", 1 for the nul itself, 4 for "byte", then \xff and \n make 16.
    std::string bytes("line\r\nnul\0byte\xff\n", 16);
    const std::string path = data.getPath() + "/bytes.bin";
    writeFile(path, bytes);
    std::string text = "previous";
    Platform::readFileToString(path, text);
    EXPECT_EQ(text, bytes);

    // Reading an empty file succeeds and clears the text, unlike a failed read, which leaves it
    // alone.
    writeFile(path, "");
    Platform::readFileToString(path, text);
    EXPECT_EQ(text, "");
}

TEST(PlatformFiles, ReadFileToStringLeavesTheTextOnAnythingButARegularFile)
{
    WeftTest::TempDataDir data;
    // Nothing opens the writing end, so an ordinary blocking open for reading would never return.
    const std::string fifo = data.getPath() + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string unreadable = data.getPath() + "/nofile/inside";
    const std::string paths[] = {data.getPath() + "/missing", data.getPath(), fifo, unreadable, ""};
    for (const std::string& path : paths)
    {
        std::string text = "kept";
        Platform::readFileToString(path, text); // must not block on the pipe
        EXPECT_EQ(text, "kept") << path;
    }
}
