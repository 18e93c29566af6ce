// The help viewer binding against the platform's help viewer module: the
// registered module first, the one found by name when that cannot be
// loaded, and a failure that is never retried.
#include "LinkTestSupport.h"

#include "platform/kernel/SearchPath.h"
#include "ui/dialogs/HtmlHelpBinding.h"

namespace {

using lumo::test::makeFolders;
using lumo::test::writeFile;

// Registry key under the classes root; its default value names the help viewer module the binding
// loads first.
constexpr const char* ViewerKey = "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";

class HtmlHelpBindingTest : public lumo::test::LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        // The help file is a folder here, holding the overview page and a contents page.
        helpFile = folder.file("program/help.chm");
        makeFolders(helpFile + "/overview");
        writeFile(helpFile + "/overview/overview.htm", "<html><body>Overview</body></html>");
        writeFile(helpFile + "/index.htm", "<html><body>Contents</body></html>");
    }

    static void registerViewer(const std::string& path)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ViewerKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size passed includes the terminating NUL of the path.
        ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                                 static_cast<DWORD>(path.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    static std::string moduleFile(HMODULE module)
    {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(module, path, sizeof path);
        return path;
    }

    static std::string viewerBesideTheProgram()
    {
        // The viewer module as found by name in the platform's system folder.
        return lumo::SearchPath::systemFolder() + "/hhctrl.ocx";
    }

    // "::/" separates the help file from a topic inside it; the opener is expected to get the same
    // path with "/" in its place.
    std::string overviewTopic() const { return helpFile + "::/overview/overview.htm"; }

    std::string helpFile;
};

TEST_F(HtmlHelpBindingTest, FreshRegistryNamesThePlatformsViewer)
{
    char path[MAX_PATH] = {};
    LONG size = sizeof path;
    // size is in and out: it gives the buffer's capacity and comes back as the length read.
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ViewerKey, path, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(path), viewerBesideTheProgram());

    auto opener = installOpener();
    HtmlHelpBinding binding;
    // Null is expected because the topic opens in the browser, and no viewer window exists.
    EXPECT_EQ(binding.call(nullptr, overviewTopic().c_str(), HH_DISPLAY_TOPIC, 0), nullptr)
        << "the browser's window is not the viewer's";
    EXPECT_FALSE(binding.failed());
    EXPECT_EQ(moduleFile(binding.module()), viewerBesideTheProgram());
    const auto arguments = opener->waitForArguments();
    ASSERT_TRUE(arguments);
    EXPECT_EQ(*arguments, std::vector<std::string> {helpFile + "/overview/overview.htm"});
}

TEST_F(HtmlHelpBindingTest, UnloadableRegisteredPathFallsBackToTheViewerByName)
{
    // As registered on some systems: an environment reference, not expanded.
    registerViewer("%SystemRoot%\\System32\\hhctrl.ocx");
    auto opener = installOpener();
    HtmlHelpBinding binding;
    // The registered path still holds the unexpanded reference, so it cannot load and the binding
    // has to find the viewer by name.
    binding.call(nullptr, overviewTopic().c_str(), HH_DISPLAY_TOPIC, 0);
    EXPECT_FALSE(binding.failed());
    EXPECT_EQ(moduleFile(binding.module()), viewerBesideTheProgram());
    const auto arguments = opener->waitForArguments();
    ASSERT_TRUE(arguments);
    EXPECT_EQ(*arguments, std::vector<std::string> {helpFile + "/overview/overview.htm"});
}

TEST_F(HtmlHelpBindingTest, ModuleWithoutTheEntryPointFailsForGood)
{
    // A module that loads but lacks the viewer's entry point; the binding should mark itself
    // failed.
    registerViewer(lumo::SearchPath::systemFolder() + "/winhlp32.exe");
    auto opener = installOpener();
    HtmlHelpBinding binding;
    EXPECT_EQ(binding.call(nullptr, overviewTopic().c_str(), HH_DISPLAY_TOPIC, 0), nullptr);
    EXPECT_TRUE(binding.failed());

    // Mending the registry later changes nothing for this binding.
    registerViewer(viewerBesideTheProgram());
    binding.call(nullptr, overviewTopic().c_str(), HH_DISPLAY_TOPIC, 0);
    EXPECT_TRUE(binding.failed());
    // A predicate that is never true makes pumpUntil simply pump for 200 ms, giving a late open
    // the chance to show before the check.
    lumo::test::pumpUntil([] { return false; }, 200);
    EXPECT_FALSE(opener->ran());
}

TEST_F(HtmlHelpBindingTest, NoViewerAnywhereSetsTheFailureFlag)
{
    registerViewer(folder.file("nowhere/hhctrl.ocx"));
    // Points the system-folder lookup at an empty folder, so finding the viewer by name fails as
    // well.
    env.set("LUMO_SYSTEM_DIR", folder.file("empty-system"));
    makeFolders(folder.file("empty-system"));
    HtmlHelpBinding binding;
    EXPECT_EQ(binding.call(nullptr, overviewTopic().c_str(), HH_DISPLAY_TOPIC, 0), nullptr);
    EXPECT_TRUE(binding.failed());
    EXPECT_EQ(binding.module(), nullptr);

    // Not even a viewer that turns up later is loaded.
    env.set("LUMO_SYSTEM_DIR", lumo::SearchPath::executableFolder() + "/../bin/system");
    binding.call(nullptr, overviewTopic().c_str(), HH_DISPLAY_TOPIC, 0);
    EXPECT_EQ(binding.module(), nullptr);
}

TEST_F(HtmlHelpBindingTest, ViewerOpensOnlyPagesInsideTheHelpFile)
{
    auto opener = installOpener();
    HtmlHelpBinding binding;
    // Refused are a missing page, a ".." escape out of the help file, and a topic in a different
    // help file.
    const std::string refused[] = {
        {helpFile + "::/overview/missing.htm"},
        {helpFile + "::/../outside.htm"},
        {folder.file("program/other.chm") + "::/overview/overview.htm"},
    };
    // The escape target really exists, so its refusal cannot come from a missing file.
    writeFile(folder.file("program/outside.htm"), "<html></html>");
    for (const auto& topic : refused)
        binding.call(nullptr, topic.c_str(), HH_DISPLAY_TOPIC, 0);
    // A help file named without a topic opens on its contents page.
    binding.call(nullptr, helpFile.c_str(), HH_DISPLAY_TOPIC, 0);
    ASSERT_TRUE(opener->waitForArguments());
    lumo::test::pumpUntil([] { return false; }, 200);
    // Exactly one open is recorded, for the bare help file opening its contents page.
    EXPECT_EQ(opener->runs(), std::vector<std::vector<std::string>> {{helpFile + "/index.htm"}});
    EXPECT_FALSE(binding.failed());
}

} // namespace
