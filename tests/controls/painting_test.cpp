// Bitmaps and frames painted into real memory surfaces.

#include "controls/painting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

Pixels PixelsOf(HGDIOBJ bitmap) {
    BITMAP size = {};
    GetObjectA(bitmap, sizeof size, &size);
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    const HGDIOBJ previous = SelectObject(dc.get(), bitmap);
    Pixels pixels = Pixels::OfSurface(dc.get(), {0, 0, size.bmWidth, size.bmHeight});
    SelectObject(dc.get(), previous);
    return pixels;
}

int ChannelDistance(COLORREF a, COLORREF b) {
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

// At 96, 144 and 192 DPI a picture is its own version for the scale, pixel for
// pixel; between and beyond them it is the next larger version (or the
// largest) resized smoothly to the scale's size.
TEST(LoadBitmapForDpi, TheScalesOwnPictureOrTheNextLargerResized) {
    const struct {
        int id, dpi;
        int source;  // the version drawn from
        int width, height;
    } cases[] = {
        {IDB_BANNER, 96, IDB_BANNER, 725, 50},
        {IDB_BANNER, 144, IDB_BANNER_150, 1088, 75},
        {IDB_BANNER, 192, IDB_BANNER_200, 1450, 100},
        {IDB_PICTURE_DETAILS, 144, IDB_PICTURE_DETAILS_150, 360, 68},
        {IDB_PICTURE_FOOTER, 192, IDB_PICTURE_FOOTER_200, 194, 70},
        // 125 %: the 150 % version made smaller.
        {IDB_PICTURE_DETAILS, 120, IDB_PICTURE_DETAILS_150, 300, 57},
        // 250 %: the 200 % version made larger.
        {IDB_PICTURE_FOOTER, 240, IDB_PICTURE_FOOTER_200, 243, 88},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("bitmap " + std::to_string(c.id) + " at " + std::to_string(c.dpi));
        const UniqueGdiObject bitmap = LoadBitmapForDpi(c.id, c.dpi);
        ASSERT_TRUE(bitmap);
        const Pixels drawn = PixelsOf(bitmap.get());
        ASSERT_EQ(drawn.Width(), c.width);
        ASSERT_EQ(drawn.Height(), c.height);
        const Pixels source = BitmapResourcePixels(c.source);
        if (source.Width() == c.width) {
            EXPECT_TRUE(drawn == source);
            continue;
        }
        // Resized: each pixel near the source's pixel at the same place.
        int distant = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                distant +=
                    ChannelDistance(drawn.At(x, y), source.At(x * source.Width() / c.width,
                                                              y * source.Height() / c.height)) > 96;
        EXPECT_LT(distant, c.width * c.height / 20);
    }
    EXPECT_FALSE(LoadBitmapForDpi(9999, 144));
}

// A loaded picture across a strip: as the resource across (both ends, the
// seam column stretched between them), and below a picture shorter than the
// strip its last row repeated to the strip's bottom.
TEST(DrawBitmapAcross, AsTheResourceAndItsLastRowToTheBottom) {
    const UniqueGdiObject bitmap = LoadBitmapForDpi(IDB_BANNER, 96);
    ASSERT_TRUE(bitmap);
    const Pixels banner = BitmapResourcePixels(IDB_BANNER);
    constexpr int kSeam = 600;
    const struct { int width, height; } strips[] = {{1000, 60}, {725, 50}, {576, 52}, {730, 49}};
    for (const auto& strip : strips) {
        MemorySurface surface(1010, 70, kUntouched);
        DrawBitmapAcross(surface.Dc(), static_cast<HBITMAP>(bitmap.get()), strip.width,
                         strip.height, kSeam);
        const Pixels drawn = surface.Read();
        const int gap = std::max(strip.width - banner.Width(), 0);
        const int painted = std::max(strip.width, banner.Width());
        const int rows = std::max(strip.height, banner.Height());
        int wrong = 0;
        std::string first;
        for (int y = 0; y < drawn.Height(); ++y) {
            for (int x = 0; x < drawn.Width(); ++x) {
                COLORREF expected = kUntouched;
                if (y < rows && x < painted) {
                    const int column = x < kSeam ? x : x < kSeam + gap ? kSeam : x - gap;
                    expected = banner.At(column, std::min(y, banner.Height() - 1));
                }
                if (drawn.At(x, y) != expected && first.empty())
                    first = ", first at " + std::to_string(x) + ", " + std::to_string(y);
                wrong += drawn.At(x, y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << strip.width << " x " << strip.height << first;
    }
    MemorySurface surface(10, 10, kUntouched);
    const Pixels before = surface.Read();
    DrawBitmapAcross(surface.Dc(), nullptr, 10, 10, 0);
    DrawBitmapAcross(nullptr, static_cast<HBITMAP>(bitmap.get()), 10, 10, 0);
    EXPECT_TRUE(surface.Read() == before);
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
