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
