// A document whose text ends inside a UTF-8 sequence must not make the parser read past the
// buffer it was given. To catch a read past the end, the first array allocation of one chosen
// size (a file's length plus its terminator) is placed flush against an inaccessible page while
// a test asks for it: a buffer holding just the file's text and its terminator, as TinyXML's own
// file reader makes one, ends at the guard, and a read past it faults. Each load runs in a child process, so a fault fails the test
// instead of ending the run.
#include "engine/core/XmlLoading.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>

namespace
{
size_t s_guardedSize = 0;  // 0: no allocation is guarded
void* s_pMapping = nullptr; // the one guarded allocation's pages
size_t s_mappingBytes = 0;
void* s_pGuarded = nullptr;

void* guardedAllocation(size_t size)
{
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t dataPages = (size + page - 1) / page;
    const size_t bytes = (dataPages + 1) * page;
    void* mapping = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return nullptr;
    char* guard = static_cast<char*>(mapping) + dataPages * page;
    ::mprotect(guard, page, PROT_NONE);
    s_pMapping = mapping;
    s_mappingBytes = bytes;
    s_pGuarded = guard - size;
    s_guardedSize = 0; // one allocation only
    return s_pGuarded;
}

void release(void* pointer)
{
    if (pointer && pointer == s_pGuarded)
    {
        ::munmap(s_pMapping, s_mappingBytes);
        s_pGuarded = nullptr;
        return;
    }
    std::free(pointer);
}
} // namespace

namespace
{
void* allocate(size_t size)
{
    void* pointer = size == s_guardedSize ? guardedAllocation(size) : std::malloc(size ? size : 1);
    if (!pointer)
        throw std::bad_alloc();
    return pointer;
}
} // namespace

// Every array form, so that no array allocation of another allocator meets this release.
void* operator new[](size_t size)
{
    return allocate(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate(size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void operator delete[](void* pointer) noexcept
{
    release(pointer);
}

void operator delete[](void* pointer, size_t) noexcept
{
    release(pointer);
}

void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    release(pointer);
}

namespace
{

TEST(XmlReadPastEnd, TextEndingInsideASequenceIsReadWithinItsBuffer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string bom = "\xEF\xBB\xBF";
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const std::string cases[] = {
        bom + "<a>\xDF",
        declaration + "<a>\xDF",
        bom + "<a>\xE2\x82",
        bom + "<a>\xF0\x9F\x98",
        bom + "<a b='\xF0",
    };
    const std::string path = testing::TempDir() + "cut-sequence.xml";
    for (const std::string& bytes : cases)
    {
        SCOPED_TRACE(bytes);
        std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_EXIT(
            {
                // The buffers a file of n bytes is read into: n + 1 bytes (with the terminator).
                TiXmlDocument document;
                s_guardedSize = bytes.size() + 1;
                const bool gotRoot = Weft::loadXMLDocument(path.c_str(), document) != nullptr;
                std::_Exit(gotRoot ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "gave parse error");
    }
    std::remove(path.c_str());
}

} // namespace
