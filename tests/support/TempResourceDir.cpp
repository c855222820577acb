#include "support/TempResourceDir.h"

#include "support/TempDataDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace WeftTest
{

namespace
{
const char* const kVariable = "WEFT_RESOURCE_DIR";
}

TempResourceDir::TempResourceDir() : m_hadPreviousValue(false)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/weft-resources-XXXXXX";
    if (!::mkdtemp(&pattern[0]))
        throw std::runtime_error("cannot create a temporary resource folder");
    m_root = pattern;
    m_path = m_root + "/bundle";
    if (::mkdir(m_path.c_str(), 0755) != 0)
        throw std::runtime_error("cannot create a temporary resource folder");
    if (const char* previous = std::getenv(kVariable))
    {
        m_hadPreviousValue = true;
        m_previousValue = previous;
    }
    ::setenv(kVariable, m_path.c_str(), 1);
}

TempResourceDir::~TempResourceDir()
{
    if (m_hadPreviousValue)
        ::setenv(kVariable, m_previousValue.c_str(), 1);
    else
        ::unsetenv(kVariable);
    removeTree(m_root);
}

std::string TempResourceDir::writeFile(const std::string& name, const std::string& bytes) const
{
    const std::string path = m_path + "/" + name;
    for (size_t slash = path.find('/', m_path.size() + 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return path;
}

} // namespace WeftTest
