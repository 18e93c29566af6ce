// The numbers of the converter's dialog templates, menus, and the controls
// and commands in them. The templates and the windows that handle them both
// name them from here: a number typed twice can drift, and a control whose
// number no handler waits for is a dead button with no error.
#pragma once

namespace ids {

// Dialog templates.
inline constexpr unsigned AboutBoxTemplate = 100;
inline constexpr unsigned MainWindowTemplate = 102;
inline constexpr unsigned ProgressWindowTemplate = 130;
inline constexpr unsigned TipOfTheDayTemplate = 137;
inline constexpr unsigned OutputSettingsTemplate = 166;

// Menus; each is shown as its first submenu.
inline constexpr unsigned HelpMenu = 136;
inline constexpr unsigned FileListMenu = 144;

// Commands of the two menus.
namespace command {
inline constexpr int HelpContent = 32771;
inline constexpr int About = 32772;
inline constexpr int HomePage = 32773;
inline constexpr int TipOfTheDay = 32774;
inline constexpr int AddFiles = 32775;
inline constexpr int RemoveFile = 32776;
inline constexpr int MoveUp = 32777;
inline constexpr int MoveDown = 32778;
} // namespace command

namespace about {
inline constexpr int ProductLine = 1046;
inline constexpr int HomePage = 1047;
inline constexpr int TechnicalSupport = 1049;
} // namespace about

namespace main {
inline constexpr int Convert = 1000;
inline constexpr int Settings = 1001;
inline constexpr int Add = 1002;
inline constexpr int Help = 1003;
inline constexpr int FileList = 1006;
inline constexpr int FolderEdit = 1018;
inline constexpr int ChangeFolder = 1019;
inline constexpr int AddSmall = 1025;
inline constexpr int RemoveSmall = 1026;
inline constexpr int MoveUpSmall = 1027;
inline constexpr int MoveDownSmall = 1028;
inline constexpr int FormatList = 1066;
inline constexpr int TvModeList = 1067;
inline constexpr int AspectList = 1069;
inline constexpr int SettingsSmall = 1079;
inline constexpr int ConvertSmall = 1080;
} // namespace main

namespace progress {
inline constexpr int StatusText = 1032;
inline constexpr int ProgressBar = 1033;
inline constexpr int Cancel = 1034;
} // namespace progress

namespace tip {
inline constexpr int TipText = 1042;
inline constexpr int StartupBox = 1043;
inline constexpr int NextTip = 1044;
inline constexpr int Panel = 1045;
} // namespace tip

namespace settings {
inline constexpr int FormatList = 1066;
inline constexpr int QualityList = 1067;
inline constexpr int VideoCodecList = 1068;
inline constexpr int AudioCodecList = 1069;
inline constexpr int ResolutionList = 1070;
inline constexpr int FrameRateList = 1071;
inline constexpr int LetterboxCheck = 1072;
inline constexpr int VolumeSlider = 1073;
inline constexpr int VolumeText = 1074;
inline constexpr int TvModeList = 1077;
inline constexpr int AspectList = 1078;
} // namespace settings

} // namespace ids
