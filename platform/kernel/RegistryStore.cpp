/*
 * Keeps the per-user registry as one text file that is read and rewritten whole. Every query calls
 * load, which parses the file into a map of keys, and every change edits that map and hands it to
 * save, which writes it through AtomicFile. Keys and value names are matched by their lower-case
 * forms, while the spelling first stored is the one written back. forCurrentUser seeds a store
 * that does not exist yet from the desktop's browser settings before any call uses it.
 */
#include "platform/kernel/RegistryStore.h"

#include "platform/kernel/AtomicFile.h"
#include "platform/kernel/IniFile.h"
#include "platform/kernel/Registry.h"
#include "platform/kernel/SearchPath.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>

namespace lumo {

namespace {

// Taking each byte as unsigned char keeps negative char values out of tolower.
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Fits a text on one quoted line: backslash, quote, line ends and zero get two-character escapes,
// other control bytes become \x and two hex digits (byte 1 gives \x01); unescapeQuoted reverses
// each form.
std::string escape(const std::string& raw)
{
    std::string out;
    for (unsigned char c : raw) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default:
            if (c < 0x20) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    return out;
}

// Reads a quoted, escaped text starting at s[i] == '"'; i ends past the closing quote.
std::string unescapeQuoted(const std::string& s, std::size_t& i)
{
    std::string out;
    ++i;
    while (i < s.size() && s[i] != '"') {
        // A backslash as the last character is kept as it is; \x needs two hex digits and a
        // character after them, otherwise the x alone is kept.
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char c = s[++i];
            if (c == 'n') out.push_back('\n');
            else if (c == 'r') out.push_back('\r');
            else if (c == '0') out.push_back('\0');
            else if (c == 'x' && i + 2 < s.size()) {
                out.push_back(static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16)));
                i += 2;
            } else out.push_back(c);
            ++i;
            continue;
        }
        out.push_back(s[i++]);
    }
    // On an unterminated text, i ends one past the end, which load's i >= size check treats as a
    // line with nothing more.
    ++i;
    return out;
}

bool makeFolders(const std::string& path)
{
    // Creates each ancestor in turn, ignoring mkdir errors such as an existing folder; only the
    // final stat decides success. For /home/u/.config/lumo it tries /, /home, /home/u and
    // /home/u/.config, then the path itself.
    for (std::size_t at = 1; at != std::string::npos; at = path.find('/', at + 1)) {
        const std::string part = path.substr(0, at);
        if (!part.empty())
            ::mkdir(part.c_str(), 0700);
    }
    ::mkdir(path.c_str(), 0700);
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string parentOf(const std::string& key)
{
    // A root such as HKEY_USERS has no backslash and gives empty text, which ends the parent walks
    // in seedIfMissing and createKey.
    const auto slash = key.find_last_of('\\');
    return slash == std::string::npos ? std::string {} : key.substr(0, slash);
}

// The program a desktop entry runs, from its Exec line.
std::string programOfDesktopEntry(const std::string& entry)
{
    // User data folder first, then XDG_DATA_DIRS in order; only the first word of Exec is
    // resolved, so an Exec of viewer %u tries viewer, and the first program that SearchPath finds
    // wins.
    std::vector<std::string> folders;
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home)
        folders.push_back(home);
    else if (const char* h = std::getenv("HOME"))
        folders.push_back(std::string(h) + "/.local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::stringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    for (std::string folder; std::getline(list, folder, ':');)
        folders.push_back(folder);
    for (const auto& folder : folders) {
        const auto file = IniFile::load(folder + "/applications/" + entry);
        const auto exec = file.value("Desktop Entry", "Exec");
        if (!exec || exec->empty())
            continue;
        const std::string program = exec->substr(0, exec->find(' '));
        const std::string found = SearchPath::findProgram(program);
        if (!found.empty())
            return found;
    }
    return {};
}

// The desktop's default web browser, as the ".htm" open command.
std::string browserCommand()
{
    // User list before system lists, Default Applications before Added Associations, web scheme
    // handler before text/html; semicolon-separated entries are tried in order, and xdg-open is
    // the fallback, by full path when it can be found.
    std::vector<std::string> lists;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config && *config)
        lists.push_back(std::string(config) + "/mimeapps.list");
    else if (home)
        lists.push_back(std::string(home) + "/.config/mimeapps.list");
    lists.push_back("/etc/xdg/mimeapps.list");
    lists.push_back("/usr/share/applications/mimeapps.list");
    lists.push_back("/usr/share/applications/defaults.list");
    for (const auto& listPath : lists) {
        const auto list = IniFile::load(listPath);
        for (const char* section : {"Default Applications", "Added Associations"}) {
            for (const char* type : {"x-scheme-handler/http", "text/html"}) {
                const auto entries = list.value(section, type);
                if (!entries)
                    continue;
                std::stringstream names(*entries);
                for (std::string entry; std::getline(names, entry, ';');) {
                    const std::string program = programOfDesktopEntry(entry);
                    if (!program.empty())
                        return "\"" + program + "\" \"%1\"";
                }
            }
        }
    }
    const std::string opener = SearchPath::findProgram("xdg-open");
    return "\"" + (opener.empty() ? std::string("xdg-open") : opener) + "\" \"%1\"";
}

RegistryValue textValue(const std::string& name, const std::string& text)
{
    return RegistryValue {name, REG_SZ, text + std::string(1, '\0')};
}

} // namespace

RegistryStore::RegistryStore(std::string path) : path_(std::move(path)) {}

std::string RegistryStore::defaultPath()
{
    // Config folder per XDG, else ~/.config, else /tmp when HOME is unset.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config && *config)
        folder = config;
    else if (const char* home = std::getenv("HOME"))
        folder = std::string(home) + "/.config";
    else
        folder = "/tmp";
    return folder + "/lumo/registry";
}

RegistryStore RegistryStore::forCurrentUser()
{
    // A new store is built on every call, so a store file deleted while the program runs is seeded
    // again on its next use.
    RegistryStore store(defaultPath());
    store.seedIfMissing();
    return store;
}

void RegistryStore::seedIfMissing() const
{
    struct stat info {};
    // Any existing file, even an empty one, counts as present and is not seeded.
    if (::stat(path_.c_str(), &info) == 0)
        return;
    Keys keys;
    // Each ancestor is recorded as well, so keyExists succeeds on every intermediate path of a
    // seeded key.
    auto add = [&](const std::string& path, const RegistryValue& value) {
        auto& key = keys[lower(path)];
        key.path = path;
        key.values[lower(value.name)] = value;
        for (std::string parent = parentOf(path); !parent.empty(); parent = parentOf(parent))
            keys[lower(parent)].path = parent;
    };
    add("HKEY_CLASSES_ROOT\\.htm", textValue("", "htmlfile"));
    add("HKEY_CLASSES_ROOT\\.htm", textValue("Content Type", "text/html"));
    add("HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command", textValue("", browserCommand()));
    // The desktop theme: the classic look unless the user turns a theme on.
    add("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager", textValue("ThemeActive", "0"));
    // The help viewer module is the platform's own, in its system folder.
    add("HKEY_CLASSES_ROOT\\CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32",
        textValue("", SearchPath::systemFolder() + "/hhctrl.ocx"));
    // A failed save is ignored; with no file written, the next forCurrentUser tries to seed again.
    save(keys);
}

RegistryStore::Keys RegistryStore::load() const
{
    Keys keys;
    std::string text;
    if (!AtomicFile::read(path_, text))
        return keys;
    std::stringstream lines(text);
    Key* current = nullptr;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            // The key path is the text between the opening bracket and the last closing bracket,
            // kept as written.
            const std::string path = line.substr(1, line.rfind(']') - 1);
            current = &keys[lower(path)];
            current->path = path;
            continue;
        }
        // Value lines before the first key header have no key and are dropped.
        if (!current)
            continue;
        std::size_t i = 0;
        std::string name;
        if (line[0] == '"')
            name = unescapeQuoted(line, i);
        else if (line[0] == '@')
            i = 1;
        else
            continue;
        if (i >= line.size() || line[i] != '=')
            continue;
        ++i;
        const auto colon = line.find(':', i);
        if (colon == std::string::npos)
            continue;
        RegistryValue value;
        value.name = name;
        // The type is the decimal number before the colon, and the data must be a quoted text or
        // stays empty: @=1:"htmlfile\0" reads as the default value of type 1 holding htmlfile and
        // its zero.
        value.type = static_cast<unsigned>(std::strtoul(line.substr(i, colon - i).c_str(), nullptr, 10));
        std::size_t at = colon + 1;
        if (at < line.size() && line[at] == '"')
            value.data = unescapeQuoted(line, at);
        // A later line with the same name in another case replaces the earlier one.
        current->values[lower(name)] = value;
    }
    return keys;
}

bool RegistryStore::save(const Keys& keys) const
{
    const auto slash = path_.find_last_of('/');
    // The parent folder is made first; a path with no slash, or one directly under the root, skips
    // this.
    if (slash != std::string::npos && slash > 0 && !makeFolders(path_.substr(0, slash)))
        return false;
    std::string out = "; Registry store of Lumo Video Converter's platform layer\n";
    // Keys and values are written in order of their lower-case ids but with their stored spelling;
    // an empty value name is written as @.
    for (const auto& [id, key] : keys) {
        out += "[" + key.path + "]\n";
        for (const auto& [valueId, value] : key.values) {
            out += value.name.empty() ? std::string("@") : "\"" + escape(value.name) + "\"";
            out += "=" + std::to_string(value.type) + ":\"" + escape(value.data) + "\"\n";
        }
    }
    return AtomicFile::write(path_, out);
}

bool RegistryStore::keyExists(const std::string& key) const
{
    return load().count(lower(key)) != 0;
}

bool RegistryStore::createKey(const std::string& key, bool* created)
{
    auto keys = load();
    // An existing key is left as it is, and the file is not rewritten.
    const bool exists = keys.count(lower(key)) != 0;
    if (created)
        *created = !exists;
    if (exists)
        return true;
    // Adding every ancestor up to the root: HKEY_CURRENT_USER\Software\X also makes
    // HKEY_CURRENT_USER\Software and HKEY_CURRENT_USER; existing ancestors keep their values but
    // take the new spelling.
    for (std::string path = key; !path.empty(); path = parentOf(path))
        keys[lower(path)].path = path;
    return save(keys);
}

bool RegistryStore::deleteKey(const std::string& key)
{
    auto keys = load();
    const std::string id = lower(key);
    if (!keys.count(id))
        return false;
    // A key with subkeys stays, as on the original.
    const auto next = keys.upper_bound(id);
    // The next key in map order is checked for the prefix of this path plus a backslash; a match
    // counts as a subkey and refuses the deletion.
    if (next != keys.end() && next->first.rfind(id + "\\", 0) == 0)
        return false;
    keys.erase(id);
    return save(keys);
}

std::optional<RegistryValue> RegistryStore::value(const std::string& key, const std::string& name) const
{
    const auto keys = load();
    const auto it = keys.find(lower(key));
    if (it == keys.end())
        return std::nullopt;
    // Value names match regardless of case, and an empty name finds the default value.
    const auto v = it->second.values.find(lower(name));
    if (v == it->second.values.end())
        return std::nullopt;
    return v->second;
}

bool RegistryStore::setValue(const std::string& key, const RegistryValue& value)
{
    auto keys = load();
    // Values go only into an existing key, so false covers both a missing key and a failed write.
    if (!keys.count(lower(key)))
        return false;
    keys[lower(key)].values[lower(value.name)] = value;
    return save(keys);
}

} // namespace lumo
