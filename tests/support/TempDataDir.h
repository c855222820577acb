#pragma once
// A temporary user data folder (and so a temporary settings store) for one test.
// Points WEFT_USER_DATA_DIR at a fresh folder, forgets pending store writes, and on
// destruction restores the variable and removes the folder with everything in it.
#include <string>

namespace WeftTest
{

class TempDataDir
{
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    // The user data folder (what getDocumentsDirectory returns).
    const std::string& getPath() const { return m_path; }
    // The settings store's folder inside it (created by the first write).
    std::string getSettingsPath() const;

private:
    std::string m_path;
    std::string m_previousValue;
    bool m_hadPreviousValue;
};

// Removes path and everything below it; false when anything remained.
bool removeTree(const std::string& path);

} // namespace WeftTest
