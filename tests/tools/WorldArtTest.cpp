// The baked world art: every picture decodes at its size, castle pieces are exactly their
// physics bodies, background tiles wrap left to right, tinted effects are light.
#include "common/ImageIO.h"
#include "table/BundleTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// The environment is read on each call; when WEFT_RESOURCE_DIR is unset, names resolve against the
// current directory, so the tests then have to run from the folder that holds the art.
std::string bundlePath(const std::string& name)
{
    const char* dir = std::getenv("WEFT_RESOURCE_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

// Succeeds only for a picture with positive width and height, which lets callers divide by the
// pixel count and index the middle row or column without checking again.
bool load(const std::string& name, Bake::Image& image)
{
    return Bake::readImage(bundlePath(name), image) && image.width > 0 && image.height > 0;
}

// Pixels are row-major RGBA, four bytes each, so on a 32-wide picture (16, 16) is byte (16 * 32 +
// 16) * 4 + 3 = 2115. There is no bounds check: x and y must already lie inside the image.
uint8_t alphaAt(const Bake::Image& image, int x, int y)
{
    return image.rgba[(size_t(y) * image.width + x) * 4 + 3];
}

// A file that is missing or shorter than the magic fails the read and counts as a mismatch, so the
// comparison runs only on a fully filled buffer.
bool startsWith(const std::string& path, const unsigned char* magic, size_t size)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> head(size);
    return in.read(head.data(), std::streamsize(size)) && std::memcmp(head.data(), magic, size) == 0;
}

bool meetsRule(const Bake::BundleFile& row, int w, int h)
{
    switch (row.rule)
    {
    case Bake::SizeRule::Exact:
        return w == row.width && h == row.height;
    case Bake::SizeRule::Width:
        return w == row.width && h > 0;
    case Bake::SizeRule::About:
        // Each side may be from half to double the table's value, checked separately: a row width
        // of 100 accepts 50 to 200. Multiplying instead of halving keeps odd sizes exact in
        // integers.
        return w * 2 >= row.width && w <= row.width * 2 && h * 2 >= row.height && h <= row.height * 2;
    case Bake::SizeRule::Any:
        return w > 0 && h > 0;
    }
    return false;
}

TEST(WorldArt, EveryWorldFileDecodesInItsKindAndMeetsItsSizeRule)
{
    const std::vector<Bake::BundleFile> rows = Bake::bundleGroup("world");
    // Without a lower bound, an empty or truncated group would let the loop below pass having
    // checked little or nothing.
    ASSERT_GT(rows.size(), 200u);
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF};
    for (const Bake::BundleFile& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string name = row.name;
        const bool isJpeg = row.kind == Bake::FileKind::Jpeg;
        // Any other kind stops the test here, because the checks below treat everything that is
        // not JPEG as PNG.
        ASSERT_TRUE(row.kind == Bake::FileKind::Png || isJpeg);
        // The name's ending, the table's kind and the bytes agree (JPEG pieces are opaque by format).
        EXPECT_EQ(isJpeg, name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0);
        EXPECT_TRUE(isJpeg ? startsWith(bundlePath(name), jpeg, sizeof jpeg) : startsWith(bundlePath(name), png, sizeof png));
        Bake::Image image;
        ASSERT_TRUE(load(name, image));
        EXPECT_TRUE(meetsRule(row, image.width, image.height)) << image.width << " x " << image.height;
    }
}

// A texture is drawn at its pixel size centred on body centre + offset: its edges must be the body's.
TEST(WorldArt, PiecePicturesEqualTheirBodies)
{
    struct Piece
    {
        const char* name;
        double left, top, right, bottom; // body extent around its centre
        double offsetY;                  // texture offset
    };
    // Half the side of an equilateral triangle whose corners lie 48 from its centre: 48 * cos(30°)
    // = 41.569. The full base is therefore 2 * t, about 83.14.
    const double t = 41.569; // tower top: triangle of radius 48
    static const Piece pieces[] = {
        {"wall_wood.png", -9, -61, 9, 61, 0},          {"wall_stone.png", -9, -61, 9, 61, 0},
        {"wall_metal.jpg", -9, -61, 9, 61, 0},         {"wall_diamond.png", -9, -61, 9, 61, 0},
        {"wall_wood_short.png", -9, -30, 9, 30, 0},    {"wall_stone_short.png", -9, -30, 9, 30, 0},
        {"wall_metal_short.jpg", -9, -30, 9, 30, 0},   {"wall_diamond_short.png", -9, -30, 9, 30, 0},
        {"floor_wood.jpg", -101, -5, 101, 5, 0},       {"floor_stone.png", -101, -5, 101, 5, 0},
        {"floor_metal.jpg", -101, -5, 101, 5, 0},      {"floor_diamond.png", -101, -5, 101, 5, 0},
        {"floor_wood_short.png", -47, -5, 47, 5, 0},   {"floor_stone_short.png", -47, -5, 47, 5, 0},
        {"floor_metal_short.jpg", -47, -5, 47, 5, 0},  {"floor_diamond_short.png", -47, -5, 47, 5, 0},
        {"ballast_wood.png", -25, -5, 25, 5, 0},       {"ballast_stone.png", -25, -5, 25, 5, 0},
        {"ballast_metal.png", -25, -5, 25, 5, 0},      {"ballast_diamond.png", -25, -5, 25, 5, 0},
        {"rampart_wood.png", -8, -28, 8, 28, 0},       {"rampart_stone.png", -8, -23, 8, 23, 0},
        {"rampart_diamond.png", -8, -28, 8, 28, 0},    {"characters_king.png", -12, -33, 12, 33, 0},
        {"characters_queen.png", -12, -33, 12, 33, 0}, {"characters_princess.png", -12, -33, 12, 33, 0},
        {"character_kingDead.png", -12, -33, 12, 33, 0}, {"character_queenDead.png", -12, -33, 12, 33, 0},
        {"character_princessDead.png", -12, -33, 12, 33, 0},
    };
    for (const Piece& p : pieces)
    {
        SCOPED_TRACE(p.name);
        Bake::Image image;
        ASSERT_TRUE(load(p.name, image));
        // The extents are measured from the body's centre, so the size is their difference: a wall
        // from -9 to 9 and -61 to 61 needs a picture of exactly 18 x 122.
        EXPECT_EQ(image.width, int(std::lround(p.right - p.left)));
        EXPECT_EQ(image.height, int(std::lround(p.bottom - p.top)));
    }
    // Taller pictures stand on the body's bottom and reach above it by twice their offset.
    struct Tall
    {
        const char* name;
        double bottom, offsetY, minWidth;
    };
    static const Tall tall[] = {
        {"characters_soldier.png", 33, -6, 24}, {"character_soldierDead.png", 33, -6, 24},
        {"characters_knight.png", 33, -9, 24},  {"character_knightDead.png", 33, -9, 24},
        {"towerTop.png", 24, -17, 2 * t},
    };
    for (const Tall& p : tall)
    {
        SCOPED_TRACE(p.name);
        Bake::Image image;
        ASSERT_TRUE(load(p.name, image));
        // Half the height plus the offset is where the picture's lower edge falls relative to the
        // body's centre. For the soldier, 78 / 2 - 6 = 33, so the height must be 78, which is 12
        // more than a body reaching 33 each way. The halves are exact in a double, so a height off
        // by one pixel fails.
        EXPECT_DOUBLE_EQ(image.height / 2.0 + p.offsetY, p.bottom);
        EXPECT_GE(image.width, p.minWidth);
        // Allows for rounding a fractional width up, plus one spare pixel: the tower top's 83.138
        // accepts 84 or 85, and a width of 24 accepts 24 or 25.
        EXPECT_LE(image.width, std::ceil(p.minWidth) + 1);
    }
}

// The game centres the arm picture on the arm body's (-75, 0) at scale 0.7: drawn there, it must
// reach the sling (-220, 0), both ends of the body (-200 and +50) and the counterweight joint (47.5, 0).
TEST(WorldArt, TrebuchetArmsReachTheSlingAndTheCounterweightJoint)
{
    for (const char* name : {"trebuchet_arm.png", "trebuchet_arm1.png", "trebuchet_arm2.png", "trebuchet_arm3.png",
                             "trebuchet_arm4.png", "trebuchet_arm5.png", "trebuchet_arm6.png"})
    {
        SCOPED_TRACE(name);
        Bake::Image image;
        ASSERT_TRUE(load(name, image));
        for (const double bodyX : {-220.0, -200.0, 0.0, 47.5, 50.0})
        {
            // Converts body x to a picture column: the picture's middle is body x -75, and one
            // pixel covers 0.7 units. The sling at -220 is 145 / 0.7 = 207.14 pixels left of the
            // middle, so the picture must be at least 415 wide. floor matters here: with a width
            // of 414 the result is -0.14, which truncation would turn into a valid column 0.
            const int column = int(std::floor(image.width / 2.0 + (bodyX + 75) / 0.7));
            // These two stop the test rather than just record a failure, since alphaAt would read
            // outside the row.
            ASSERT_GE(column, 0) << bodyX;
            ASSERT_LT(column, image.width) << bodyX;
            EXPECT_GE(alphaAt(image, column, image.height / 2), 128) << bodyX;
        }
    }
}

// PNG box pieces are solid to their edges; polygon pieces are solid inside their outline and
// clear outside it.
TEST(WorldArt, PieceArtCoversItsBodyAndNothingElse)
{
    for (const char* name : {"wall_wood.png", "wall_stone.png", "wall_diamond.png", "floor_stone.png",
                             "floor_diamond_short.png", "ballast_metal.png", "ballast_wood.png"})
    {
        SCOPED_TRACE(name);
        Bake::Image image;
        ASSERT_TRUE(load(name, image));
        size_t solid = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                solid += alphaAt(image, x, y) >= 128;
        // A share rather than a full count, so a few soft or chipped pixels pass: of an 18 x 122
        // wall's 2196 pixels, at most 109 may fall below half opacity.
        EXPECT_GE(double(solid) / (image.width * image.height), 0.95);
    }

    struct Polygon
    {
        const char* name;
        // Relative to the body's centre with y pointing down. Corners may run in either direction,
        // but the outline must be convex for the distance below to hold.
        std::vector<std::pair<double, double>> corners; // body coordinates
        double offsetY;
        double clearBelowRow; // rows above this may hold decoration outside the body (the finial)
    };
    const std::vector<Polygon> polygons = {
        {"rampart_wood.png", {{8, 28}, {5, -13}, {0, -28}, {-5, -13}, {-8, 28}}, 0, 0},
        {"rampart_stone.png", {{8, 23}, {8, -14}, {6, -23}, {-6, -23}, {-8, -14}, {-8, 23}}, 0, 0},
        {"rampart_diamond.png", {{8, 28}, {0, -28}, {-8, 28}}, 0, 0},
        {"towerTop.png", {{41.569, 24}, {0, -48}, {-41.569, 24}}, -17, 14},
    };
    for (const Polygon& poly : polygons)
    {
        SCOPED_TRACE(poly.name);
        Bake::Image image;
        ASSERT_TRUE(load(poly.name, image));
        // The body's centre in picture pixels. The offset moves the picture relative to the body,
        // so it is subtracted: an 82-high tower top gives 41 + 17 = 58, which puts the base at 58
        // + 24 = 82, the picture's lower edge, and the apex at row 10.
        const double cx = image.width / 2.0, cy = image.height / 2.0 - poly.offsetY;
        // Signed distance to a convex polygon (negative inside), whatever the corner order.
        double area = 0;
        const size_t n = poly.corners.size();
        for (size_t i = 0; i < n; ++i)
        {
            const auto& a = poly.corners[i];
            const auto& b = poly.corners[(i + 1) % n];
            // Shoelace sum, twice the signed area. Only its sign is used, to learn which way the
            // corners run.
            area += a.first * b.second - b.first * a.second;
        }
        const double orient = area > 0 ? 1 : -1;
        const auto distance = [&](double x, double y) {
            double d = -1e9;
            for (size_t i = 0; i < n; ++i)
            {
                const auto& a = poly.corners[i];
                const auto& b = poly.corners[(i + 1) % n];
                const double ax = a.first + cx, ay = a.second + cy;
                const double ex = b.first - a.first, ey = b.second - a.second, len = std::hypot(ex, ey);
                // Signed distance to the line through this edge; the largest over all edges is
                // negative only when the point is inside every one of them. Beyond a corner this
                // is less than the true distance, so some pixels there go uncounted instead of
                // being wrongly called outside.
                d = std::max(d, orient * ((x - ax) * ey - (y - ay) * ex) / len);
            }
            return d;
        };
        size_t inside = 0, insideSolid = 0, outside = 0, outsideClear = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                // Measured at the pixel's centre, hence the half.
                const double d = distance(x + 0.5, y + 0.5);
                const uint8_t a = alphaAt(image, x, y);
                // Pixels between 2.5 inside and 2 outside the outline are not counted at all,
                // which leaves room for soft edges.
                if (d < -2.5)
                {
                    ++inside;
                    insideSolid += a >= 200;
                }
                else if (d > 2.0 && y >= poly.clearBelowRow)
                {
                    ++outside;
                    outsideClear += a <= 40;
                }
            }
        ASSERT_GT(inside, 0u);
        EXPECT_GE(double(insideSolid) / inside, 0.97);
        // A picture may have no pixel far enough outside its outline, and then there is no share
        // to compute.
        if (outside)
        {
            EXPECT_GE(double(outsideClear) / outside, 0.97);
        }
    }
}

TEST(WorldArt, BackgroundTilesWrapLeftToRight)
{
    size_t tiles = 0;
    for (const Bake::BundleFile& row : Bake::bundleGroup("world"))
    {
        const std::string name = row.name;
        // Selects tiles by table kind, width and name, so a new full-size JPEG tile is checked
        // without being listed here, but it also changes the count expected at the end.
        if (row.kind != Bake::FileKind::Jpeg || row.width != 1024 || name.find("_small") != std::string::npos)
            continue;
        SCOPED_TRACE(name);
        ++tiles;
        Bake::Image image;
        ASSERT_TRUE(load(name, image));
        // The column arithmetic below has 1024 written into it, so any other width would read the
        // wrong pixels.
        ASSERT_EQ(image.width, 1024);
        ASSERT_EQ(image.height, 1024);
        // The last column continues into the first: they differ no more than neighbouring columns do.
        const auto columnDifference = [&](int a, int b) {
            double sum = 0;
            for (int y = 0; y < image.height; ++y)
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(int(image.rgba[(size_t(y) * 1024 + a) * 4 + c]) -
                                    int(image.rgba[(size_t(y) * 1024 + b) * 4 + c]));
            // Mean difference per colour channel on the 0 to 255 scale; alpha is left out.
            return sum / (image.height * 3);
        };
        const double seam = columnDifference(0, 1023);
        EXPECT_LT(seam, 4.0);
        // Judged against the two middle columns as well: if those differ by 1.0, the seam must
        // stay under 3.5. The fixed limit of 4.0 becomes the stricter one once they differ by more
        // than 1.5.
        EXPECT_LT(seam, columnDifference(511, 512) + 2.5);
    }
    EXPECT_EQ(tiles, 20u);
}

// Pictures the game tints (smoke, dust, rings, glows, sparks) are light, so the tint decides the colour.
TEST(WorldArt, TintedEffectsAreLightAndSquare)
{
    for (const char* name : {"particle_smoke.png", "DustCloud.png", "BigBombRing.png", "glowWhite32.png",
                             "magic_spark.png", "Spark.png", "particle_crows_emerging.png"})
    {
        SCOPED_TRACE(name);
        Bake::Image image;
        ASSERT_TRUE(load(name, image));
        double weight = 0, light = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4)
        {
            const double a = image.rgba[i + 3] / 255.0;
            weight += a;
            // Brightness weighted by alpha, so the colour stored under clear pixels has no effect.
            // Equal amounts of white and black at the same alpha average 0.5 and fail the 0.7
            // limit.
            light += a * (0.3 * image.rgba[i] + 0.59 * image.rgba[i + 1] + 0.11 * image.rgba[i + 2]) / 255.0;
        }
        // A fully clear picture would otherwise divide zero by zero.
        ASSERT_GT(weight, 0.0);
        EXPECT_GE(light / weight, 0.7);
    }
    Bake::Image glow;
    ASSERT_TRUE(load("glowWhite32.png", glow));
    ASSERT_EQ(glow.width, 32);
    ASSERT_EQ(glow.height, 32);
    // The glow has to be strong in the middle and vanish completely at the corner, where any
    // leftover alpha would show the square's outline.
    EXPECT_GE(alphaAt(glow, 16, 16), 200);
    EXPECT_EQ(alphaAt(glow, 0, 0), 0);
    for (const Bake::BundleFile& row : Bake::bundleGroup("world"))
    {
        const std::string name = row.name;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (name.rfind("explosion_", 0) == 0 || name.rfind("particle_", 0) == 0 || name.rfind("chunk_", 0) == 0)
        {
            Bake::Image image;
            ASSERT_TRUE(load(name, image)) << name;
            EXPECT_EQ(image.width, image.height) << name;
        }
    }
}

} // namespace
