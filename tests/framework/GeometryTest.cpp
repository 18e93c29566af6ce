/*
 * Checks CRect, CPoint and CSize arithmetic, partly from case tables. It covers intersection
 * through both IntersectRect and operator&, and union that skips empty rectangles. It also covers
 * subtraction that trims only a fully covered side, hit tests that exclude the right and bottom
 * edges, and inflate, deflate, offset and normalising. The last check splits a message lParam into
 * a signed point.
 */
#include "framework/CRect.h"

#include <gtest/gtest.h>

TEST(Geometry, IntersectionOfRectangles)
{
    struct Case {
        CRect a, b;
        BOOL overlaps;
        CRect want;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, TRUE, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}}, // sharing an edge is no overlap
        {{0, 0, 10, 10}, {2, 2, 3, 3}, TRUE, {2, 2, 3, 3}},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, FALSE, {0, 0, 0, 0}},
        {{0, 0, 0, 10}, {0, 0, 10, 10}, FALSE, {0, 0, 0, 0}},   // an empty one overlaps nothing
    };
    for (const auto& c : cases) {
        // out starts non-zero so that each case shows whether a failed intersection clears it to
        // all zeros.
        CRect out(1, 2, 3, 4);
        EXPECT_EQ(out.IntersectRect(&c.a, &c.b), c.overlaps);
        EXPECT_TRUE(out == c.want) << out.left << "," << out.top << "," << out.right << "," << out.bottom;
        EXPECT_TRUE((c.a & c.b) == c.want);
    }
}

TEST(Geometry, UnionIgnoresEmptyRectangles)
{
    CRect out;
    EXPECT_TRUE(out.UnionRect(CRect(0, 0, 5, 5), CRect(10, 10, 20, 15)));
    EXPECT_TRUE(out == CRect(0, 0, 20, 15));
    // The first rectangle has zero width, so the union is just the second one.
    EXPECT_TRUE(out.UnionRect(CRect(-50, -50, -50, 0), CRect(10, 10, 20, 15)));
    EXPECT_TRUE(out == CRect(10, 10, 20, 15));
    // Both rectangles are empty, so UnionRect returns FALSE and leaves out all zero.
    EXPECT_FALSE(out.UnionRect(CRect(), CRect(3, 3, 3, 9)));
    EXPECT_TRUE(out.IsRectNull());
}

TEST(Geometry, SubtractOnlyWhenASideIsCovered)
{
    CRect out;
    // The second rectangle spans the full width of the top strip, so only top moves, from 0 to 4.
    EXPECT_TRUE(out.SubtractRect(CRect(0, 0, 10, 10), CRect(0, 0, 10, 4)));
    EXPECT_TRUE(out == CRect(0, 4, 10, 10));
    // Here the right side is covered from x 6 on, top to bottom, so right becomes 6.
    EXPECT_TRUE(out.SubtractRect(CRect(0, 0, 10, 10), CRect(6, -5, 20, 20)));
    EXPECT_TRUE(out == CRect(0, 0, 6, 10));
    // A hole in the middle leaves the rectangle whole.
    EXPECT_TRUE(out.SubtractRect(CRect(0, 0, 10, 10), CRect(3, 3, 6, 6)));
    EXPECT_TRUE(out == CRect(0, 0, 10, 10));
    // A rectangle covering the whole first one leaves nothing, so the result is FALSE.
    EXPECT_FALSE(out.SubtractRect(CRect(0, 0, 10, 10), CRect(-1, -1, 11, 11)));
}

TEST(Geometry, EdgesAndSizes)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_TRUE(r.CenterPoint() == CPoint(60, 45));
    // Right and bottom edges lie outside.
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(110, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 70)));

    r.DeflateRect(3, 3);
    EXPECT_TRUE(r == CRect(13, 23, 107, 67));
    // The four arguments move the sides apart one by one: left 13 to 12, top 23 to 21, right 107
    // to 110 and bottom 67 to 71.
    r.InflateRect(1, 2, 3, 4);
    EXPECT_TRUE(r == CRect(12, 21, 110, 71));
    r.OffsetRect(-12, -21);
    EXPECT_TRUE(r == CRect(0, 0, 98, 50));
    EXPECT_TRUE(r + CPoint(1, 1) == CRect(1, 1, 99, 51));
    // Subtracting a size moves both the left and right sides by it, so 0 and 98 become -1 and 97.
    EXPECT_TRUE(r - CSize(1, 0) == CRect(-1, 0, 97, 50));
    EXPECT_TRUE(CRect(CPoint(3, 4), CSize(5, 6)) == CRect(3, 4, 8, 10));

    CRect flipped(10, 10, 0, 0);
    EXPECT_TRUE(flipped.IsRectEmpty());
    flipped.NormalizeRect();
    EXPECT_TRUE(flipped == CRect(0, 0, 10, 10));
}

TEST(Geometry, PointsFromMessagesAndDifferences)
{
    // Mouse positions arrive as two signed 16-bit values.
    const CPoint p(MAKELPARAM(static_cast<WORD>(-5), 300));
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, 300);
    const CSize d = CPoint(10, 10) - CPoint(4, 13);
    EXPECT_EQ(d.cx, 6);
    EXPECT_EQ(d.cy, -3);
    EXPECT_TRUE(CPoint(1, 1) + CSize(2, 3) == CPoint(3, 4));
}
