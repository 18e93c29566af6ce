/*
 * Registers every built-in resource with the platform's resource lookup. A static table ties each
 * icon, bitmap and skin to its type, name, language and compiled-in bytes, and
 * RegisterConverterResources hands that table over together with the dialog, menu and string
 * templates. Several icon entries share one resource name and differ only in pixel size, so a
 * lookup by name finds a set of sizes. Every entry uses the same language, and registration must
 * happen before anything loads these resources.
 */
#include "res/ConverterResources.h"

#include "common/ResourceIds.h"

#include "framework/DialogTable.h"
#include "framework/StringTable.h"
#include "platform/kernel/Resources.h"
#include "res/templates/DialogTemplates.h"
#include "res/templates/Strings.h"

#include <cstddef>
#include <iterator>

// Artwork bytes, compiled in by the build from res/artwork/.
extern const unsigned char art_icon_128_32[];
// The arrays are declared without a bound, so sizeof cannot give their length; each one comes with
// its own _size constant, which the table passes alongside the bytes.
extern const std::size_t art_icon_128_32_size;
extern const unsigned char art_icon_128_16[];
extern const std::size_t art_icon_128_16_size;
extern const unsigned char art_icon_128_48[];
extern const std::size_t art_icon_128_48_size;
extern const unsigned char art_icon_128_256[];
extern const std::size_t art_icon_128_256_size;
extern const unsigned char art_icon_145_16[];
extern const std::size_t art_icon_145_16_size;
extern const unsigned char art_icon_145_24[];
extern const std::size_t art_icon_145_24_size;
extern const unsigned char art_icon_146_16[];
extern const std::size_t art_icon_146_16_size;
extern const unsigned char art_icon_146_24[];
extern const std::size_t art_icon_146_24_size;
extern const unsigned char art_icon_147_16[];
extern const std::size_t art_icon_147_16_size;
extern const unsigned char art_icon_147_24[];
extern const std::size_t art_icon_147_24_size;
extern const unsigned char art_icon_148_16[];
extern const std::size_t art_icon_148_16_size;
extern const unsigned char art_icon_148_24[];
extern const std::size_t art_icon_148_24_size;
extern const unsigned char art_icon_150_32[];
extern const std::size_t art_icon_150_32_size;
extern const unsigned char art_icon_150_48[];
extern const std::size_t art_icon_150_48_size;
extern const unsigned char art_icon_160_48[];
extern const std::size_t art_icon_160_48_size;
extern const unsigned char art_icon_160_32[];
extern const std::size_t art_icon_160_32_size;
extern const unsigned char art_icon_162_48[];
extern const std::size_t art_icon_162_48_size;
extern const unsigned char art_icon_162_32[];
extern const std::size_t art_icon_162_32_size;
extern const unsigned char art_icon_165_48[];
extern const std::size_t art_icon_165_48_size;
extern const unsigned char art_icon_165_32[];
extern const std::size_t art_icon_165_32_size;
extern const unsigned char art_bitmap_138[];
extern const std::size_t art_bitmap_138_size;
// The skin, in the skin library's own text format, from res/skin/.
extern const unsigned char skin_velda[];
// The skin is registered as a byte array plus length, like the artwork, but under a string type
// and string name instead of a numeric id, and its trailing width and height fields are left to
// their defaults.
extern const std::size_t skin_velda_size;

namespace lumo {

namespace {

// English (United States), the language of every resource of the program.
constexpr WORD Language = 1033;

// Icons list their natural size first: 32 x 32 for the program icon, the
// size the tool buttons ask for otherwise.
const ResourceEntry resources[] = {
    {RT_ICON, MAKEINTRESOURCEA(128), Language, art_icon_128_32, art_icon_128_32_size, 32, 32},
    {RT_ICON, MAKEINTRESOURCEA(128), Language, art_icon_128_16, art_icon_128_16_size, 16, 16},
    {RT_ICON, MAKEINTRESOURCEA(128), Language, art_icon_128_48, art_icon_128_48_size, 48, 48},
    {RT_ICON, MAKEINTRESOURCEA(128), Language, art_icon_128_256, art_icon_128_256_size, 256, 256},
    {RT_ICON, MAKEINTRESOURCEA(145), Language, art_icon_145_16, art_icon_145_16_size, 16, 16},
    {RT_ICON, MAKEINTRESOURCEA(145), Language, art_icon_145_24, art_icon_145_24_size, 24, 24},
    {RT_ICON, MAKEINTRESOURCEA(146), Language, art_icon_146_16, art_icon_146_16_size, 16, 16},
    {RT_ICON, MAKEINTRESOURCEA(146), Language, art_icon_146_24, art_icon_146_24_size, 24, 24},
    {RT_ICON, MAKEINTRESOURCEA(147), Language, art_icon_147_16, art_icon_147_16_size, 16, 16},
    {RT_ICON, MAKEINTRESOURCEA(147), Language, art_icon_147_24, art_icon_147_24_size, 24, 24},
    {RT_ICON, MAKEINTRESOURCEA(148), Language, art_icon_148_16, art_icon_148_16_size, 16, 16},
    {RT_ICON, MAKEINTRESOURCEA(148), Language, art_icon_148_24, art_icon_148_24_size, 24, 24},
    {RT_ICON, MAKEINTRESOURCEA(150), Language, art_icon_150_32, art_icon_150_32_size, 32, 32},
    {RT_ICON, MAKEINTRESOURCEA(150), Language, art_icon_150_48, art_icon_150_48_size, 48, 48},
    {RT_ICON, MAKEINTRESOURCEA(160), Language, art_icon_160_48, art_icon_160_48_size, 48, 48},
    {RT_ICON, MAKEINTRESOURCEA(160), Language, art_icon_160_32, art_icon_160_32_size, 32, 32},
    {RT_ICON, MAKEINTRESOURCEA(162), Language, art_icon_162_48, art_icon_162_48_size, 48, 48},
    {RT_ICON, MAKEINTRESOURCEA(162), Language, art_icon_162_32, art_icon_162_32_size, 32, 32},
    {RT_ICON, MAKEINTRESOURCEA(165), Language, art_icon_165_48, art_icon_165_48_size, 48, 48},
    {RT_ICON, MAKEINTRESOURCEA(165), Language, art_icon_165_32, art_icon_165_32_size, 32, 32},
    {RT_BITMAP, MAKEINTRESOURCEA(138), Language, art_bitmap_138, art_bitmap_138_size, 40, 53},
    {"SKINLOOM", "VELDA_SKIN", Language, skin_velda, skin_velda_size},
};

} // namespace

void RegisterConverterResources()
{
    // std::size gives 22 here: 20 icon sizes across ten icon names, one bitmap and one skin. The
    // null first argument matches the menu registrations below.
    RegisterResources(nullptr, resources, std::size(resources));

    // Static, so the array is built on the first call and lives for the rest of the program,
    // whatever AfxSetResourceDialogs keeps of it. The About box template it points to is itself a
    // function-local static, so that address also stays valid.
    static const DialogResource dialogs[] = {
        {ids::AboutBoxTemplate, &res::aboutBoxTemplate()},
        {ids::MainWindowTemplate, &res::mainWindowTemplate()},
        {ids::ProgressWindowTemplate, &res::progressWindowTemplate()},
        {ids::TipOfTheDayTemplate, &res::tipOfTheDayTemplate()},
        {ids::OutputSettingsTemplate, &res::outputSettingsTemplate()},
    };
    AfxSetResourceDialogs(dialogs);
    // Menus are named by integer id through MAKEINTRESOURCEA, the same way the table names icons
    // and the bitmap.
    RegisterMenuTemplate(nullptr, MAKEINTRESOURCEA(ids::HelpMenu), &res::helpMenuTemplate());
    RegisterMenuTemplate(nullptr, MAKEINTRESOURCEA(ids::FileListMenu), &res::fileListMenuTemplate());
    // Strings come from res::strings() as one whole set rather than one id at a time.
    AfxSetResourceStrings(res::strings());
}

} // namespace lumo
