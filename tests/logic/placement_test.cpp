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

// A window kept from a monitor that is no longer there comes back whole
// inside the work area; one that fits stays where it was.
TEST(KeptInside, MovesAndShrinksOnlyWhatLiesOutside) {
    const Box area = {0, 30, 1000, 800};
    const struct {
        Box window;
        Box expected;
    } cases[] = {
        {{100, 100, 500, 400}, {100, 100, 500, 400}},
        {{2000, 100, 2400, 400}, {600, 100, 1000, 400}},  // a second monitor on the right
        {{-900, -700, -500, -400}, {0, 30, 400, 330}},    // above and left of everything
        {{900, 700, 1300, 1000}, {600, 500, 1000, 800}},  // half off the bottom-right
        {{-50, 0, 1950, 1500}, {0, 30, 1000, 800}},       // larger than the area
    };
    for (const auto& c : cases) {
        const Box kept = KeptInside(c.window, area);
        EXPECT_EQ(kept.left, c.expected.left) << c.window.left;
        EXPECT_EQ(kept.top, c.expected.top) << c.window.left;
        EXPECT_EQ(kept.right, c.expected.right) << c.window.left;
        EXPECT_EQ(kept.bottom, c.expected.bottom) << c.window.left;
    }
}

}  // namespace
