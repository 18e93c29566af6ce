// A program that does not export its symbols must not get a skin module
// with platform state of its own: it cannot load it, and keeps the plain look.
#include "platform/kernel/Kernel.h"

#include <gtest/gtest.h>

TEST(SkinModule, LoadsOnlyIntoAProgramThatExportsItsSymbols)
{
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(LUMO_SKIN_FOLDER "/SkinLoom.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
}
