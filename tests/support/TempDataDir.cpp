#include "support/TempDataDir.h"

#include "platform/SettingsStore.h"

#include <cstdlib>
#include <ftw.h>
#include <stdexcept>
#include <unistd.h>

namespace WeftTest
{

namespace
{
const char* const kVariable = "WEFT_USER_DATA_DIR";

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}
} // namespace

bool removeTree(const std::string& path)
{
    return ::nftw(path.c_str(), &removeEntry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

TempDataDir::TempDataDir() : m_hadPreviousValue(false)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/weft-userdata-XXXXXX";
    if (!::mkdtemp(&pattern[0]))
        throw std::runtime_error("cannot create a temporary user data folder");
    m_path = pattern;
    if (const char* previous = std::getenv(kVariable))
    {
        m_hadPreviousValue = true;
        m_previousValue = previous;
    }
    ::setenv(kVariable, m_path.c_str(), 1);
    Weft::Platform::SettingsStore::getInstance().reset();
}

TempDataDir::~TempDataDir()
{
    Weft::Platform::SettingsStore::getInstance().reset();
    if (m_hadPreviousValue)
        ::setenv(kVariable, m_previousValue.c_str(), 1);
    else
        ::unsetenv(kVariable);
    removeTree(m_path);
}

std::string TempDataDir::getSettingsPath() const
{
    return m_path + "/settings";
}

} // namespace WeftTest
