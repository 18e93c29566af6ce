/*
 * Exercises the platform's Windows-style file, module and version calls on real files in a
 * temporary folder and a test module built beside the tests. File searches by pattern and by
 * single name, stat, folder creation and deletion are checked with their error codes, then loading
 * a module, finding its entry points, and the version the platform reports.
 */
#include "TestSupport.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using lumo::test::TempDir;
using lumo::test::writeFile;

TEST(Files, SearchMatchesPatternsAndReportsFolders)
{
    TempDir dir;
    writeFile(dir.file("a.avi"), "12345");
    writeFile(dir.file("B.AVI"), "");
    writeFile(dir.file("c.mpg"), "");
    std::filesystem::create_directory(dir.file("sub"));

    WIN32_FIND_DATAA data {};
    // Both a.avi and B.AVI match "*.avi", so pattern matching ignores case; c.mpg and the folder
    // sub do not match.
    HANDLE find = FindFirstFileA((dir.path() + "/*.avi").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    std::set<std::string> names {data.cFileName};
    // FindNextFileA returns false at the end and sets ERROR_NO_MORE_FILES, checked below.
    while (FindNextFileA(find, &data))
        names.insert(data.cFileName);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    EXPECT_EQ(names, (std::set<std::string> {"a.avi", "B.AVI"}));

    // A name without wildcards finds that one entry, used here to read its attributes.
    find = FindFirstFileA(dir.file("sub").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(find);
    find = FindFirstFileA(dir.file("a.avi").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // The five bytes written for a.avi.
    EXPECT_EQ(data.nFileSizeLow, 5u);
    FindClose(find);

    // A pattern that matches nothing returns INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(FindFirstFileA(dir.file("nothing.*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Files, DeleteStatAndFolders)
{
    TempDir dir;
    writeFile(dir.file("x.avi"), "abc");
    struct _stat info {};
    ASSERT_EQ(_stat(dir.file("x.avi").c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 3);
    EXPECT_EQ(info.st_mode & _S_IFMT, _S_IFREG);
    EXPECT_GT(info.st_mtime, 0);
    ASSERT_EQ(_mkdir(dir.file("made").c_str()), 0);
    // A second _mkdir of the same folder fails with -1.
    EXPECT_EQ(_mkdir(dir.file("made").c_str()), -1);
    ASSERT_EQ(_stat(dir.file("made").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & _S_IFMT, _S_IFDIR);
    EXPECT_FALSE(DeleteFileA(dir.file("made").c_str())); // a folder is not a file
    EXPECT_TRUE(DeleteFileA(dir.file("x.avi").c_str()));
    // The file is already gone, so the second delete fails with ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(DeleteFileA(dir.file("x.avi").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(_stat(dir.file("x.avi").c_str(), &info), -1);
}

TEST(Modules, EntryPointsByNumberAndByName)
{
    const std::string path = std::string(LUMO_TEST_MODULE_DIR) + "/TestModule.dll";
    HMODULE module = LoadLibraryA(path.c_str()); // ".dll" finds the shared object
    ASSERT_NE(module, nullptr);
    using Fn = int (*)(int);
    // Export number 3 and the name "triple" both resolve; the number's function maps 5 to 15.
    auto byNumber = reinterpret_cast<Fn>(GetProcAddress(module, MAKEINTRESOURCEA(3)));
    auto byName = reinterpret_cast<Fn>(GetProcAddress(module, "triple"));
    ASSERT_NE(byNumber, nullptr);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byNumber(5), 15);
    // Number 4 is not exported, so the lookup fails with ERROR_PROC_NOT_FOUND.
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(4)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    char name[512];
    ASSERT_GT(GetModuleFileNameA(module, name, sizeof name), 0u);
    // The reported file name is that of the shared object, not the ".dll" name asked for.
    EXPECT_NE(std::string(name).find("TestModule.so"), std::string::npos);
    EXPECT_TRUE(FreeLibrary(module));

    // A module that cannot be found gives ERROR_MOD_NOT_FOUND.
    EXPECT_EQ(LoadLibraryA("NoSuchSkin.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    char exe[8];
    // With an 8-byte buffer the length returned equals the buffer size and the last byte is the
    // terminating NUL.
    EXPECT_EQ(GetModuleFileNameA(nullptr, exe, sizeof exe), sizeof exe); // cut to the buffer
    EXPECT_EQ(exe[7], '\0');
}

TEST(Version, ThePlatformIsFivePointOneOfTheNtFamily)
{
    OSVERSIONINFOA info {};
    EXPECT_FALSE(GetVersionExA(&info)); // the size must be set
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwMajorVersion, 5u);
    EXPECT_EQ(info.dwMinorVersion, 1u);
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    // GetVersion keeps the major version in the low byte and the minor in the next, so 5.1 reads
    // 0x0105.
    EXPECT_EQ(GetVersion() & 0xFFFF, 0x0105u);
}
