/*
 * Builds the same small castle several times, lets a stone hit it and compares a hash of all
 * bodies after 300 frames. One test repeats the run in this process with a new Game. Another
 * starts this same executable again, filtered to the single test that writes its hash to a file,
 * and compares that number with its own.
 */
#include "game/world/BodyTag.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace GravelkeepTest
{
namespace
{

using namespace Gravelkeep;

// A small castle: two walls, a floor across them, a tower of ballast blocks and a stone that
// knocks into it, stepped 300 frames.
class DeterminismTest : public HeadlessWorldTest
{
protected:
    uint64_t runCastle()
    {
        addBox({1450, 364}, {18, 122}, 50, MATERIAL_WOOD, BODY_PIECE);
        addBox({1550, 364}, {18, 122}, 50, MATERIAL_WOOD, BODY_PIECE);
        addBox({1500, 298}, {202, 10}, 50, MATERIAL_WOOD, BODY_PIECE);
        // Each block is 10 high and sits 10 above the last, at heights from 288 down to 218, so
        // they touch from the start. Every second one is shifted by 4.
        for (int i = 0; i < 8; ++i)
            addBox({1500.0f + (i % 2) * 4.0f, 288.0f - 10.0f * i}, {50, 10}, 12, MATERIAL_STONE, BODY_PIECE);
        addBox({1600, 392}, {24, 66}, 25, MATERIAL_FLESH, BODY_CHARACTER);
        SpriteRigidBody* stone = addCircle({1200, 150}, 16, 60, MATERIAL_STONE, BODY_STONE);
        Physics::setVelocity(stone->getBody(), {600.0f, -50.0f});
        stepFrames(300);
        return hashBodies();
    }
};

TEST_F(DeterminismTest, AStackSteppedThreeHundredFramesHashesTheSameInOneProcess)
{
    const uint64_t first = runCastle();
    // The first Game has to go before the second is made, so that the castle is built in a new,
    // empty world.
    dropGame();
    Game::Ptr second(new Game("second"));
    stage().addChild(second.get());
    EXPECT_EQ(first, runCastle());
    stage().removeChild(second.get());
}

// Run alone by the test below in a second process; writes its hash to the file it is given.
TEST_F(DeterminismTest, WritesItsHashForAnotherProcess)
{
    const uint64_t hash = runCastle();
    // In an ordinary run the variable is not set and no file is written.
    if (const char* path = std::getenv("GRAVELKEEP_DETERMINISM_OUT"))
        std::ofstream(path) << hash;
}

TEST_F(DeterminismTest, AStackSteppedThreeHundredFramesHashesTheSameInASecondProcess)
{
    const uint64_t here = runCastle();
    char path[] = "/tmp/gravelkeep-determinism-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Only the unique name is needed; the child opens the file itself.
    close(fd);
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    // readlink() adds no terminator, which is why one byte of the buffer was kept back.
    self[length] = '\0';
    const std::string command =
        std::string("GRAVELKEEP_DETERMINISM_OUT=") + path + " '" + self +
        "' --gtest_filter=DeterminismTest.WritesItsHashForAnotherProcess >/dev/null 2>&1";
    ASSERT_EQ(0, std::system(command.c_str()));
    // If the child wrote nothing, the read leaves 0 and the comparison fails.
    uint64_t there = 0;
    std::ifstream(path) >> there;
    std::remove(path);
    EXPECT_EQ(here, there);
}

} // namespace
} // namespace GravelkeepTest
