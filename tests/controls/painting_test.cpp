// Bitmaps and frames painted into real memory surfaces.

#include "controls/painting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/controls/test_support.h"

namespace {

constexpr COLORREF kUntouched = RGB(1, 2, 3);

// The banner's strip is as wide as the window: narrower than the picture it
// shows the picture's left part, wider it keeps both ends and stretches the
// seam column between them.
TEST(DrawBitmapResourceAcross, KeepsBothEndsUnscaledAndStretchesTheSeam) {
    const Pixels banner = BitmapResourcePixels(IDB_BANNER);
    ASSERT_EQ(banner.Width(), 725);
    ASSERT_EQ(banner.Height(), 50);
    constexpr int kSeam = 600;
    for (const int width : {576, 725, 726, 1000}) {
        MemorySurface surface(1010, 60, kUntouched);
        ASSERT_TRUE(DrawBitmapResourceAcross(surface.Dc(), width, IDB_BANNER, kSeam)) << width;
        const Pixels drawn = surface.Read();
        const int gap = std::max(width - banner.Width(), 0);
        const int painted = std::max(width, banner.Width());
        for (int y = 0; y < drawn.Height(); ++y) {
            for (int x = 0; x < drawn.Width(); ++x) {
                COLORREF expected = kUntouched;
                if (y < banner.Height() && x < painted) {
                    const int column = x < kSeam ? x : x < kSeam + gap ? kSeam : x - gap;
                    expected = banner.At(column, y);
                }
                ASSERT_EQ(drawn.At(x, y), expected)
                    << "width " << width << ": pixel " << x << ", " << y;
            }
        }
    }
}

TEST(DrawBitmapResourceAcross, FailsWithoutSurfaceOrBitmapAndDrawsNothing) {
    MemorySurface surface(32, 32, kUntouched);
    const Pixels before = surface.Read();
    EXPECT_FALSE(DrawBitmapResourceAcross(surface.Dc(), 32, 9999, 0));
    // An icon group is no bitmap.
    EXPECT_FALSE(DrawBitmapResourceAcross(surface.Dc(), 32, IDI_APPLICATION_ICON, 0));
    EXPECT_TRUE(surface.Read() == before);
    EXPECT_FALSE(DrawBitmapResourceAcross(nullptr, 32, IDB_BANNER, 0));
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
