#include "framework/placement.h"

#include <gtest/gtest.h>

namespace {

TEST(CenteredBox, CentresThenKeepsInsideTheWorkArea) {
    const Box work = {0, 0, 1000, 800};
    const struct {
        Box window, over;
        int left, top;
    } cases[] = {
        {{0, 0, 200, 100}, work, 400, 350},                   // centred in the work area
        {{0, 0, 200, 100}, {100, 100, 500, 300}, 200, 150},   // over the owner
        {{0, 0, 200, 100}, {-300, -200, -100, 0}, 0, 0},      // owner off the top-left
        {{0, 0, 200, 100}, {900, 750, 1100, 850}, 800, 700},  // owner off the bottom-right
        {{0, 0, 1200, 900}, work, 0, 0},                      // larger than the work area
    };
    for (const auto& c : cases) {
        const Box placed = CenteredBox(c.window, c.over, work);
        EXPECT_EQ(placed.left, c.left);
        EXPECT_EQ(placed.top, c.top);
        EXPECT_EQ(placed.Width(), c.window.Width());
        EXPECT_EQ(placed.Height(), c.window.Height());
    }
}

}  // namespace
