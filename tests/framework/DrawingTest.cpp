// The drawing objects over a real memory context.
#include "framework/CDC.h"
#include "framework/CImageList.h"

#include <gtest/gtest.h>

namespace {

class DrawingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A null device makes the memory context compatible with the screen.
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        // A memory context starts monochrome, so the colour bitmap is made directly.
        ASSERT_TRUE(bitmap.CreateBitmap(10, 10, 1, 32, nullptr));
        // SelectObject returns the bitmap it replaced. TearDown selects it again so that bitmap is
        // no longer selected when it is destroyed.
        original = dc.SelectObject(&bitmap);
        ASSERT_NE(original, nullptr);
    }
    void TearDown() override { dc.SelectObject(original); }

    CDC dc;
    CBitmap bitmap;
    CBitmap* original = nullptr;
};

} // namespace

TEST_F(DrawingTest, SelectionHandsBackWhatItReplaced)
{
    // Putting the original back returns a wrapper for bitmap's handle, but not the bitmap object
    // itself.
    CBitmap* mine = dc.SelectObject(original);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->m_hObject, bitmap.m_hObject);
    EXPECT_NE(mine, &bitmap) << "the handle comes back as a temporary";
    dc.SelectObject(&bitmap);

    // DeleteTempMap discards the temporary wrappers such as mine; the check below shows the real
    // bitmap survives.
    CGdiObject::DeleteTempMap();
    BITMAP info {};
    EXPECT_EQ(bitmap.GetBitmap(&info), static_cast<int>(sizeof info)) << "dropping temporaries keeps the objects";
    EXPECT_EQ(info.bmWidth, 10);
}

TEST_F(DrawingTest, ThreeDimensionalFrameOwnsItsCorners)
{
    dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(255, 255, 255));
    // The cases show that the top-right and bottom-left corner pixels take the second colour,
    // while the rest of the top and left edges take the first.
    dc.Draw3dRect(CRect(0, 0, 10, 10), RGB(255, 0, 0), RGB(0, 0, 255));
    struct Case {
        int x, y;
        COLORREF want;
    } cases[] = {
        {0, 0, RGB(255, 0, 0)}, {8, 0, RGB(255, 0, 0)}, {0, 8, RGB(255, 0, 0)},
        {9, 0, RGB(0, 0, 255)}, {0, 9, RGB(0, 0, 255)}, {9, 9, RGB(0, 0, 255)},
        {5, 5, RGB(255, 255, 255)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPixel(dc, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(DrawingObjects, OwnedObjectsAreDeletedStockOnesNever)
{
    HGDIOBJ made = nullptr;
    {
        // The brush's destructor deletes the handle, so GetObjectType returns 0 for it after this
        // scope.
        CBrush brush(RGB(1, 2, 3));
        made = brush.m_hObject;
        EXPECT_EQ(GetObjectType(made), static_cast<DWORD>(OBJ_BRUSH));
    }
    EXPECT_EQ(GetObjectType(made), 0u);

    HGDIOBJ stock = GetStockObject(WHITE_BRUSH);
    {
        // The wrapper of a stock brush leaves the brush in place when destroyed, as the check
        // after the scope shows.
        CBrush white;
        EXPECT_TRUE(white.CreateStockObject(WHITE_BRUSH));
    }
    EXPECT_EQ(GetObjectType(stock), static_cast<DWORD>(OBJ_BRUSH));

    CFont font;
    // The size is in tenths of a point, so 80 asks for 8 points.
    ASSERT_TRUE(font.CreatePointFont(80, "MS Sans Serif"));
    LOGFONTA described {};
    ASSERT_GT(font.GetLogFont(&described), 0);
    EXPECT_STREQ(described.lfFaceName, "MS Sans Serif");
    // A negative lfHeight asks for the character height rather than the cell height.
    EXPECT_LT(described.lfHeight, 0) << "a point size asks for the character height";
}
