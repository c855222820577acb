// Runs a fuzz target once over every file of the folders (or files) named on the command line,
// so each seed corpus is an ordinary test of the suite.
#include "FuzzTarget.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i)
    {
        const fs::path path(argv[i]);
        if (fs::is_directory(path))
        {
            for (const auto& entry : fs::directory_iterator(path))
            {
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            }
        }
        else if (fs::is_regular_file(path))
        {
            files.push_back(path);
        }
        else
        {
            std::cerr << "no such seed file or folder: " << path << "\n";
            return 2;
        }
    }
    if (files.empty())
    {
        std::cerr << "no seeds given\n";
        return 2;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::cout << "ran " << files.size() << " seeds\n";
    return 0;
}
