/*
 * Tests the resource table a program registers for itself: lookup by number, by name or by a
 * #number string, with names and types in any case, and the choice of the image nearest a wanted
 * size. Three icons of 32, 16 and 48 pixels share number 150, listed out of size order, next to
 * one named entry of a custom type.
 */
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Resources.h"

#include <gtest/gtest.h>
#include <iterator>

namespace {

const char small[] = "sixteen";
const char large[] = "forty-eight";
const char middle[] = "thirty-two";
const char skin[] = "skin bytes";

const lumo::ResourceEntry entries[] = {
    {RT_ICON, MAKEINTRESOURCEA(150), 1033, middle, sizeof middle, 32, 32},
    {RT_ICON, MAKEINTRESOURCEA(150), 1033, small, sizeof small, 16, 16},
    {RT_ICON, MAKEINTRESOURCEA(150), 1033, large, sizeof large, 48, 48},
    {"SKINLOOM", "VELDA_SKIN", 1033, skin, sizeof skin},
};

class Resources : public ::testing::Test {
protected:
    // Registered once for the whole suite under the null module, which the program's own module
    // handle also names.
    static void SetUpTestSuite() { lumo::RegisterResources(nullptr, entries, std::size(entries)); }
};

} // namespace

TEST_F(Resources, FoundByNumberTextOrHashNumberInAnyCase)
{
    HRSRC byText = FindResourceA(nullptr, "velda_skin", "SkinLoom");
    ASSERT_NE(byText, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, byText), sizeof skin);
    EXPECT_STREQ(static_cast<const char*>(LockResource(LoadResource(nullptr, byText))), skin);
    // The program's own handle names the same table as no module.
    EXPECT_EQ(FindResourceA(GetModuleHandleA(nullptr), "#150", MAKEINTRESOURCEA(3)),
              FindResourceA(nullptr, MAKEINTRESOURCEA(150), RT_ICON));
    // The name exists, but under another type, so the lookup fails with
    // ERROR_RESOURCE_NAME_NOT_FOUND.
    EXPECT_EQ(FindResourceA(nullptr, "VELDA_SKIN", RT_RCDATA), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(Resources, ArtworkOfTheBestFittingSize)
{
    const struct {
        int width;
        const char* expected;
    } cases[] = {{0, middle}, {16, small}, {32, middle}, {48, large}, {20, middle}, {24, middle}, {64, large}};
    for (const auto& c : cases) {
        const auto* entry = lumo::FindSizedResource(nullptr, RT_ICON, MAKEINTRESOURCEA(150), c.width, c.width);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->data, c.expected) << c.width;
    }
    // No icon 151 is registered, so no entry is found.
    EXPECT_EQ(lumo::FindSizedResource(nullptr, RT_ICON, MAKEINTRESOURCEA(151), 16, 16), nullptr);
}
