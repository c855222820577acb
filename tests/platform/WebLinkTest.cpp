/*
 * Runs one table of addresses through both the check for openable web addresses and the call that
 * opens them. The opener is replaced by a function that records what it gets, so nothing is really
 * opened and the recorded list can be compared with the rows marked openable.
 */
#include "engine/core/Platform.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Weft;

namespace
{
// Kept outside the tests because the opener is a plain function and cannot capture a local list.
std::vector<std::string> s_opened;

void recordOpened(const std::string& address)
{
    s_opened.push_back(address);
}

struct URLCase
{
    const char* address;
    bool isOpenable;
};

const URLCase kCases[] = {
    {"http://example.com", true},
    {"https://example.com/path?q=1&r=2#top", true},
    {"HTTPS://Example.COM/", true},
    {"https://example.com/%20encoded", true},
    {"https://", false},
    {"https:///path", false},
    {"http:/example.com", false},
    {"ftp://example.com", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"mailto:someone@example.com", false},
    {"example.com", false},
    {"", false},
    {" https://example.com", false},
    {"https://example.com/a b", false},
    {"https://example.com/\n--new-window", false},
    {"https://example.com/\"quoted\"", false},
    {"https://example.com/`id`", false},
    {"https://example.com/\xc3\xa9", false},
};
} // namespace

TEST(WebLink, OnlyWellFormedHttpAndHttpsAddressesAreOpenable)
{
    for (const URLCase& c : kCases)
        EXPECT_EQ(Platform::isOpenableURL(c.address), c.isOpenable) << c.address;
}

TEST(WebLink, OpenURLHandsOnlyOpenableAddressesToTheOpener)
{
    s_opened.clear();
    Platform::setURLOpener(&recordOpened);
    std::vector<std::string> expected;
    for (const URLCase& c : kCases)
    {
        Platform::openURL(c.address);
        if (c.isOpenable)
            expected.push_back(c.address);
    }
    // The opener is shared by the whole process, so it is taken out again before later tests can
    // reach recordOpened().
    Platform::setURLOpener(nullptr);
    EXPECT_EQ(s_opened, expected);
}
