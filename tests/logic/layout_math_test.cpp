// Which edges of a control follow a change of the dialog's client size.

#include <gtest/gtest.h>

#include <ostream>

#include "controls/layout_math.h"

// Readable failures: found by argument-dependent lookup, so beside the type.
std::ostream& operator<<(std::ostream& out, const LayoutRect& r) {
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

TEST(ResizeControlRect, EachFlagMovesOnlyItsEdgesFromTheRecordedRect) {
    // Recorded where the layout was taken; current differs in every edge, so an
    // edge that is not anchored visibly keeps its current value.
    const LayoutRect recorded = {10, 20, 110, 70};
    const LayoutRect current = {11, 22, 113, 74};
    const struct {
        std::uint32_t flags;
        int dx, dy;
        LayoutRect expected;
    } cases[] = {
        {0, 30, 40, current},
        {kSizeX, 30, 40, {11, 22, 140, 74}},
        {kSizeY, 30, 40, {11, 22, 113, 110}},
        {kMoveX, 30, 40, {40, 22, 140, 74}},
        {kMoveY, 30, 40, {11, 60, 113, 110}},
        {kSizeX | kSizeY, 30, 40, {11, 22, 140, 110}},
        {kMoveX | kMoveY, 30, 40, {40, 60, 140, 110}},
        {kSizeX | kMoveY, 30, 40, {11, 60, 140, 110}},
        {kMoveX | kSizeY, 30, 40, {40, 22, 140, 110}},
        // MoveX already carries the right edge; SizeX adds nothing to it.
        {kSizeX | kMoveX, 30, 40, {40, 22, 140, 74}},
        {kSizeX | kSizeY | kMoveX | kMoveY, 30, 40, {40, 60, 140, 110}},
        // Shrinking: negative deltas, even past the left edge.
        {kSizeX | kSizeY, -5, -8, {11, 22, 105, 62}},
        {kMoveX | kMoveY, -200, -100, {-190, -80, -90, -30}},
        // No change of size puts anchored edges back where they were recorded.
        {kSizeX | kMoveY, 0, 0, {11, 20, 110, 70}},
        // Bits outside the four flags are ignored.
        {0x30, 30, 40, current},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResizeControlRect(recorded, current, c.flags, c.dx, c.dy), c.expected)
            << "flags " << c.flags << ", delta " << c.dx << ", " << c.dy;
    }
}

}  // namespace

namespace {

TEST(ScaleLength, RoundsToTheNearestPixelAwayFromZero) {
    const struct {
        int value, from, to, expected;
    } cases[] = {
        {100, 96, 144, 150},
        {100, 96, 192, 200},
        {7, 96, 144, 11},  // 10.5
        {5, 96, 120, 6},   // 6.25
        {-7, 96, 144, -11},
        {150, 144, 96, 100},
        {0, 96, 144, 0},
        {13, 96, 96, 13},
        // No scale to come from: left as it is.
        {13, 0, 144, 13},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleLength(c.value, c.from, c.to), c.expected)
            << c.value << " from " << c.from << " to " << c.to;
    EXPECT_EQ(ScaleLayoutRect({7, 10, 377, 145}, 96, 144), (LayoutRect{11, 15, 566, 218}));
}

TEST(BitmapScaleForDpi, SmallestPictureAtLeastAsLargeElseTheLargest) {
    const struct {
        int dpi, scale;
    } cases[] = {{72, 100},  {96, 100},  {97, 150},  {120, 150}, {144, 150},
                 {145, 200}, {168, 200}, {192, 200}, {240, 200}, {480, 200}};
    for (const auto& c : cases) EXPECT_EQ(BitmapScaleForDpi(c.dpi), c.scale) << c.dpi;
}

}  // namespace
