#pragma once
// A temporary resource folder for one test: points WEFT_RESOURCE_DIR at a fresh folder
// ("<tmp>/weft-resources-XXXXXX/bundle"), and on destruction restores the variable and removes
// the folder with everything in it. The parent folder is there for files that lie outside.
#include <string>

namespace WeftTest
{

class TempResourceDir
{
public:
    TempResourceDir();
    ~TempResourceDir();
    TempResourceDir(const TempResourceDir&) = delete;
    TempResourceDir& operator=(const TempResourceDir&) = delete;

    // The resource folder (what Platform::getResourceDirectory returns).
    const std::string& getPath() const { return m_path; }
    // The folder holding it: a place outside the resource folder.
    const std::string& getOutsidePath() const { return m_root; }

    // Writes bytes to name inside the resource folder, creating its subfolders; the full path.
    std::string writeFile(const std::string& name, const std::string& bytes) const;

private:
    std::string m_root;
    std::string m_path;
    std::string m_previousValue;
    bool m_hadPreviousValue;
};

} // namespace WeftTest
