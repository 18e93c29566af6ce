/*
 * Tests the registry store that lives in a file under the user's config folder: the seeded .htm
 * association, failures for missing keys and values and for closed handles, values that keep their
 * type and size across handles, a partial file left beside the store, and registration through
 * regsvr32. The fixture points XDG_CONFIG_HOME at a fresh temporary folder before each test and
 * restores or removes it afterwards, so each test starts from its own new store and none touches
 * the user's real configuration.
 */
#include "TestSupport.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Registry.h"
#include "platform/shell/Shell.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

using lumo::test::readFile;
using lumo::test::TempDir;
using lumo::test::writeFile;

namespace {

// Points the store at a fresh config folder for each test.
class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both the value and whether the variable existed are saved, so TearDown can tell an unset
        // variable from an empty one.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        saved_ = old ? old : "";
        hadOld_ = old != nullptr;
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
    }
    void TearDown() override
    {
        if (hadOld_)
            setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    // Where the store's file sits under the temporary config folder, so a test can read it and
    // place a file beside it.
    std::string storeFile() const { return config_.file("lumo/registry"); }

    // Constructed with the fixture, before SetUp runs, so its folder exists when SetUp exports it.
    TempDir config_;
    std::string saved_;
    bool hadOld_ = false;
};

} // namespace

TEST_F(Registry, SeedsTheHtmOpenCommandFromTheDesktop)
{
    char text[512];
    LONG size = sizeof text;
    // RegQueryValueA reads the key's default value; size comes back counting the terminator, the 8
    // characters of htmlfile plus 1 = 9.
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".htm", text, &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "htmlfile");
    EXPECT_EQ(size, 9);
    size = sizeof text;
    // The command is taken from the desktop's settings, which differ between machines, so only its
    // form is checked.
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", text, &size), ERROR_SUCCESS);
    // A quoted program followed by the quoted placeholder.
    EXPECT_EQ(text[0], '"');
    EXPECT_NE(std::string(text).find("\"%1\""), std::string::npos);
}

TEST_F(Registry, MissingKeysAndValuesFail)
{
    HKEY key = nullptr;
    // A failed open leaves the out handle null.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "NoSuchKey\\Below", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, ".htm", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    BYTE data[16];
    DWORD size = sizeof data;
    EXPECT_EQ(RegQueryValueExA(key, "Nothing", nullptr, &type, data, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A closed handle is rejected by a second close and by any later query.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, data, &size), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, CreatedValuesPersistWithTypesAndSizes)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    // The key cannot exist in the fresh store, so disposition must report a new key.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Lumo\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    // Quotes, a newline, backslashes and an equals sign, all of which must survive the store's
    // text file and come back unchanged.
    const char* text = "line \"one\"\nline \\two\\ = x";
    ASSERT_EQ(RegSetValueExA(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                             static_cast<DWORD>(std::strlen(text) + 1)),
              ERROR_SUCCESS);
    // Checked to come back with type REG_DWORD and the same number through a new handle.
    const DWORD number = 0xC0FFEE;
    ASSERT_EQ(RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);
    RegCloseKey(key);

    // A fresh handle reads what the file holds.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\LUMO\\test", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 0;
    // A null data pointer asks only for type and size; names match in any case, as the open of
    // software\LUMO\test shows.
    ASSERT_EQ(RegQueryValueExA(key, "text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, std::strlen(text) + 1);
    std::string back(size, '\0');
    // A 4-byte buffer is too small, so the call fails with ERROR_MORE_DATA and writes the size
    // needed into small.
    DWORD small = 4;
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, &type, reinterpret_cast<BYTE*>(back.data()), &small),
              ERROR_MORE_DATA);
    EXPECT_EQ(small, size);
    ASSERT_EQ(RegQueryValueExA(key, "Text", nullptr, &type, reinterpret_cast<BYTE*>(back.data()), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(back.c_str(), text);
    DWORD readNumber = 0;
    size = sizeof readNumber;
    ASSERT_EQ(RegQueryValueExA(key, "Number", nullptr, &type, reinterpret_cast<BYTE*>(&readNumber), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(readNumber, number);
    RegCloseKey(key);
}

TEST_F(Registry, AStrayHalfWrittenFileBesideTheStoreChangesNothing)
{
    HKEY key = nullptr;
    // Creating key A and setting its default value makes the store write its file, which the test
    // then reads.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char* value = "kept";
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), 5), ERROR_SUCCESS);
    RegCloseKey(key);
    const std::string before = readFile(storeFile());
    // What a crash in the middle of writing leaves: a partial file aside.
    writeFile(storeFile() + ".tmp99999", before.substr(0, before.size() / 2));
    char text[16];
    LONG size = sizeof text;
    // The value still reads back whole, so the half-written .tmp file is not taken for the store.
    ASSERT_EQ(RegQueryValueA(HKEY_CURRENT_USER, "A", text, &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "kept");
}

TEST_F(Registry, TheRegistrationToolRegistersAControlFoundInTheCurrentFolder)
{
    // Runs the registration tool in the test module folder and returns its exit code, or 999 when
    // it could not be launched at all.
    auto run = [](const char* parameters) {
        SHELLEXECUTEINFOA info {};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.lpFile = "regsvr32.exe";
        info.lpParameters = parameters;
        info.lpDirectory = LUMO_TEST_MODULE_DIR;
        if (!ShellExecuteExA(&info))
            return DWORD {999};
        WaitForSingleObject(info.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        CloseHandle(info.hProcess);
        return code;
    };
    // A control not found in the folder makes the tool exit with 3.
    EXPECT_EQ(run("NoSuchControl.ocx /s"), 3u);
    // The test control's DllRegisterServer writes Registered as the default value of this key,
    // which the next query reads back.
    ASSERT_EQ(run("TestControl.ocx /s"), 0u);
    char text[32];
    LONG size = sizeof text;
    ASSERT_EQ(RegQueryValueA(HKEY_CURRENT_USER, "Software\\Lumo\\TestControl", text, &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "Registered");
}
