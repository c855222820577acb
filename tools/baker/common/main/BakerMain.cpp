// Entry point of a bake group program: bake_<group> <bundle folder> <proof folder>
#include "common/Baker.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv)
{
    // The program name counts as an argument, so two folders make three.
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <bundle folder> <proof folder>\n", argv[0]);
        return 2;
    }
    Bake::Context context{argv[1], argv[2]};
    std::error_code error;
    // With an error code passed in, a failure does not throw, and a folder that already exists is
    // no failure, so baking again works.
    std::filesystem::create_directories(context.bundleDir, error);
    std::filesystem::create_directories(context.proofDir, error);
    if (!Bake::bakeGroup(context))
    {
        std::fprintf(stderr, "ERROR: baking group '%s' failed\n", BAKER_GROUP_NAME);
        return 1;
    }
    return 0;
}
