/*
 * Tests the INI profile functions on real files in a temporary folder: reading with a fallback,
 * names matched in any case, values cut to the buffer, writes that change one line and keep
 * comments, order and each line's ending, deleting keys and sections, listing names, and paths
 * that are not plain files. The get helper fills its buffer with a nonzero byte before the call,
 * so the check that a zero follows the returned count proves the function wrote the terminator
 * itself, and the returned string holds exactly n characters.
 */
#include "TestSupport.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Profile.h"

#include <filesystem>
#include <sys/stat.h>
#include <gtest/gtest.h>

using lumo::test::readFile;
using lumo::test::TempDir;
using lumo::test::writeFile;

namespace {

std::string get(const std::string& file, const char* section, const char* key, const char* fallback = "dflt",
                DWORD size = 256)
{
    std::string buffer(size, '\xAA');
    // n counts the characters copied, not the terminator, so buffer[n] is where the terminator
    // must sit.
    const DWORD n = GetPrivateProfileStringA(section, key, fallback, buffer.data(), size, file.c_str());
    EXPECT_EQ(buffer[n], '\0');
    return buffer.substr(0, n);
}

} // namespace

TEST(Profile, DefaultWhenFileSectionOrKeyIsMissing)
{
    TempDir dir;
    const std::string ini = dir.file("option.ini");
    // The file does not exist yet, so the fallback comes back.
    EXPECT_EQ(get(ini, "Destinate", "Volume"), "dflt");
    writeFile(ini, "[Other]\nVolume=3\n[Destinate]\nTV mode=1\n");
    EXPECT_EQ(get(ini, "Destinate", "Volume"), "dflt");
    EXPECT_EQ(get(ini, "Missing", "TV mode"), "dflt");
    EXPECT_EQ(get(ini, "Destinate", "TV mode", nullptr), "1");
    // With a null fallback a missing key reads as an empty string.
    EXPECT_EQ(get(ini, "Destinate", "Absent", nullptr), "");
}

TEST(Profile, ValuesAsStoredWithNamesInAnyCase)
{
    TempDir dir;
    const std::string ini = dir.file("option.ini");
    // CRLF endings, a leading comment, spaces around name and value, an empty value and a quoted
    // value; names in the reads below use other cases than the file.
    writeFile(ini, "; comment\r\n[destinate]\r\n  Volume = 7abc  \r\nLetterbox=\r\nQuoted=\"a b\"\r\n");
    EXPECT_EQ(get(ini, "DESTINATE", "volume"), "7abc");
    EXPECT_EQ(get(ini, "Destinate", "Letterbox"), ""); // present but empty: not the default
    EXPECT_EQ(get(ini, "Destinate", "Quoted"), "a b");
    // GetPrivateProfileIntA takes the leading digits, so 7abc gives 7; a missing key gives the
    // fallback 20.
    EXPECT_EQ(GetPrivateProfileIntA("Destinate", "Volume", 20, ini.c_str()), 7u);
    EXPECT_EQ(GetPrivateProfileIntA("Destinate", "Missing", 20, ini.c_str()), 20u);
}

TEST(Profile, CutsLongValuesToTheBuffer)
{
    TempDir dir;
    const std::string ini = dir.file("option.ini");
    const std::string folder(300, 'f');
    ASSERT_TRUE(WritePrivateProfileStringA("Destinate", "Temporary folder", folder.c_str(), ini.c_str()));
    // A 300-character value read into 256 bytes comes back as its first 255 characters, with the
    // last byte for the terminator.
    EXPECT_EQ(get(ini, "Destinate", "Temporary folder", "", 256), folder.substr(0, 255));
    // A one-byte buffer holds only the terminator, so even a stored value reads as empty.
    EXPECT_EQ(get(ini, "Destinate", "Temporary folder", "", 1), "");
}

TEST(Profile, WritingKeepsEverythingElse)
{
    TempDir dir;
    const std::string ini = dir.file("option.ini");
    writeFile(ini, "; keep me\n[Other]\nx=1\n\n[Destinate]\nVolume=20\n\n[Tail]\ny=2\n");
    // Section and key match in any case and the stored spelling Volume is kept; the new key goes
    // after the section's last entry, before the blank line that separates it from [Tail].
    ASSERT_TRUE(WritePrivateProfileStringA("destinate", "volume", "33", ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Destinate", "TV mode", "1", ini.c_str()));
    EXPECT_EQ(readFile(ini), "; keep me\n[Other]\nx=1\n\n[Destinate]\nVolume=33\nTV mode=1\n\n[Tail]\ny=2\n");
    // Nothing is left beside the file from writing it aside.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Profile, CreatesTheFileAndDeletesKeysAndSections)
{
    TempDir dir;
    const std::string ini = dir.file("new.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("Destinate", "Volume", "20", ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Destinate", "Letterbox", "1", ini.c_str()));
    // Writing to a missing file creates it, with the section header first and the keys in the
    // order written.
    EXPECT_EQ(readFile(ini), "[Destinate]\nVolume=20\nLetterbox=1\n");
    // A null value deletes only that key.
    ASSERT_TRUE(WritePrivateProfileStringA("Destinate", "Volume", nullptr, ini.c_str()));
    EXPECT_EQ(readFile(ini), "[Destinate]\nLetterbox=1\n");
    // A null key deletes the whole section; with no section left the file is empty.
    ASSERT_TRUE(WritePrivateProfileStringA("Destinate", nullptr, nullptr, ini.c_str()));
    EXPECT_EQ(readFile(ini), "");
}

TEST(Profile, ListsSectionsAndKeys)
{
    TempDir dir;
    const std::string ini = dir.file("a.ini");
    writeFile(ini, "[A]\nk1=1\nk2=2\n[B]\n");
    char buffer[64];
    // A null section lists every section name, each ended by a zero byte, and n counts those
    // zeros; B appears though it holds no keys.
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, ini.c_str());
    EXPECT_EQ(std::string(buffer, n), std::string("A\0B\0", 4));
    // A null key with a section lists that section's key names in the same form.
    n = GetPrivateProfileStringA("A", nullptr, "", buffer, sizeof buffer, ini.c_str());
    EXPECT_EQ(std::string(buffer, n), std::string("k1\0k2\0", 6));
}

TEST(Profile, WriteIntoAMissingFolderFails)
{
    TempDir dir;
    const std::string ini = dir.file("no/such/folder/option.ini");
    // The parent folders are not created, so the write fails with ERROR_PATH_NOT_FOUND.
    EXPECT_FALSE(WritePrivateProfileStringA("Destinate", "Volume", "1", ini.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(Profile, AByteOrderMarkIsSkippedAndKept)
{
    TempDir dir;
    const std::string ini = dir.file("option.ini");
    // The file opens with a UTF-8 byte order mark right before the first section header.
    writeFile(ini, "\xEF\xBB\xBF[Destinate]\r\nVolume=7\r\n");
    EXPECT_EQ(get(ini, "Destinate", "Volume"), "7");
    // The write must find the header behind the mark and rewrite the file with the mark still in
    // front.
    ASSERT_TRUE(WritePrivateProfileStringA("Destinate", "Volume", "9", ini.c_str()));
    // Still one section, not a second one appended after an unknown first line.
    EXPECT_EQ(readFile(ini), "\xEF\xBB\xBF[Destinate]\r\nVolume=9\r\n");
}

TEST(Profile, EachLineKeepsItsOwnEnding)
{
    TempDir dir;
    const std::string ini = dir.file("option.ini");
    // Mixed endings and a stray carriage return, as hand edits leave them.
    writeFile(ini, "[Other]\nkeep=1\r\nnote=a\r\r\n[Destinate]\nVolume=1\nLast=x\r");
    // Only the Volume line changes and the other lines keep their own endings; the last line,
    // which ended in a lone carriage return with no newline, comes back with a CRLF after it.
    ASSERT_TRUE(WritePrivateProfileStringA("Destinate", "Volume", "2", ini.c_str()));
    EXPECT_EQ(readFile(ini), "[Other]\nkeep=1\r\nnote=a\r\r\n[Destinate]\nVolume=2\nLast=x\r\r\n");
    // The new key is added after Last, and Last still reads x, so the stray carriage return is not
    // part of its value.
    ASSERT_TRUE(WritePrivateProfileStringA("Destinate", "New", "3", ini.c_str()));
    EXPECT_EQ(get(ini, "Destinate", "New"), "3");
    EXPECT_EQ(get(ini, "Destinate", "Last"), "x");
}

TEST(Profile, WhatIsNotARegularFileReadsAsMissing)
{
    TempDir dir;
    const std::string fifo = dir.file("fifo.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder.ini"));
    // A FIFO with no writer would hold the reader for ever.
    for (const std::string& ini : {fifo, dir.file("folder.ini"), std::string("/dev/zero")}) {
        // A FIFO, a folder and /dev/zero, which never reaches the end of input, all read as a
        // missing file: the fallback string and the fallback number.
        EXPECT_EQ(get(ini, "Destinate", "Volume"), "dflt") << ini;
        EXPECT_EQ(GetPrivateProfileIntA("Destinate", "Volume", 20, ini.c_str()), 20u) << ini;
    }
}
