// Bitmaps and frames painted into real memory surfaces.

#include "controls/painting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/controls/test_support.h"

namespace {

constexpr COLORREF kUntouched = RGB(1, 2, 3);

TEST(DrawBitmapResource, CopiesTheProgramsBitmapsUnscaled) {
    const struct {
        int id;
        int x, y;
        int width, height;
    } cases[] = {
        {IDB_BANNER, 0, 0, 725, 50},
        {IDB_BANNER, 13, 4, 725, 50},
        {IDB_PICTURE_DETAILS, 2, 1, 240, 45},
        {IDB_PICTURE_FOOTER, -10, -5, 97, 35},
    };
    for (const auto& c : cases) {
        const Pixels resource = BitmapResourcePixels(c.id);
        ASSERT_EQ(resource.Width(), c.width);
        ASSERT_EQ(resource.Height(), c.height);
        MemorySurface surface(760, 60, kUntouched);
        ASSERT_TRUE(DrawBitmapResource(surface.Dc(), c.x, c.y, c.id)) << c.id;
        const Pixels drawn = surface.Read();
        for (int y = 0; y < drawn.Height(); ++y) {
            for (int x = 0; x < drawn.Width(); ++x) {
                const int bx = x - c.x, by = y - c.y;
                const bool inside = bx >= 0 && by >= 0 && bx < c.width && by < c.height;
                const COLORREF expected = inside ? resource.At(bx, by) : kUntouched;
                ASSERT_EQ(drawn.At(x, y), expected) << "bitmap " << c.id << " at " << c.x << ", "
                                                    << c.y << ": pixel " << x << ", " << y;
            }
        }
    }
}

TEST(DrawBitmapResource, FailsWithoutSurfaceOrBitmapAndDrawsNothing) {
    MemorySurface surface(32, 32, kUntouched);
    const Pixels before = surface.Read();
    EXPECT_FALSE(DrawBitmapResource(surface.Dc(), 0, 0, 9999));
    // An icon group is no bitmap.
    EXPECT_FALSE(DrawBitmapResource(surface.Dc(), 0, 0, IDI_APPLICATION_ICON));
    EXPECT_TRUE(surface.Read() == before);
    EXPECT_FALSE(DrawBitmapResource(nullptr, 0, 0, IDB_BANNER));
}

// The pixels of a surface as rows of characters: 'T' and 'B' for the two
// colours, '.' for untouched.
std::vector<std::string> Picture(const Pixels& pixels, COLORREF first, COLORREF second) {
    std::vector<std::string> rows;
    for (int y = 0; y < pixels.Height(); ++y) {
        std::string row;
        for (int x = 0; x < pixels.Width(); ++x) {
            const COLORREF pixel = pixels.At(x, y);
            row += pixel == first ? 'T' : pixel == second ? 'B' : pixel == kUntouched ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(Draw3DFrame, PaintsTheFourStrokesWithTheirExactExtents) {
    constexpr COLORREF kTopLeft = RGB(255, 255, 255);
    constexpr COLORREF kBottomRight = RGB(64, 64, 64);
    const struct {
        int width, height;
        std::vector<std::string> expected;
    } cases[] = {
        // Drawn at (1, 1) on a 6 x 5 surface.
        {4, 3, {"......", ".TTTB.", ".T..B.", ".BBBB.", "......"}},
        {2, 2, {"......", ".TB...", ".BB...", "......", "......"}},
        {1, 3, {"......", ".B....", ".B....", ".B....", "......"}},
        {4, 1, {"......", ".BBBB.", "......", "......", "......"}},
        {1, 1, {"......", ".B....", "......", "......", "......"}},
        {5, 4, {"......", ".TTTTB", ".T...B", ".T...B", ".BBBBB"}},
    };
    for (const auto& c : cases) {
        MemorySurface surface(6, 5, kUntouched);
        Draw3DFrame(surface.Dc(), 1, 1, c.width, c.height, kTopLeft, kBottomRight);
        EXPECT_EQ(Picture(surface.Read(), kTopLeft, kBottomRight), c.expected)
            << c.width << " x " << c.height;
        EXPECT_EQ(GetBkColor(surface.Dc()), kBottomRight);
    }
}

}  // namespace
