#include "translate.h"

#include <libintl.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace
{
const char* const kDomain = "skarrow";

struct Language
{
    const char* code;
    const char* name;
};

const Language kLanguages[] = {
    {"auto", "auto"},         {"en", "English"},   {"fr", "Français"},
    {"de", "Deutsch"},        {"es", "Español"},   {"it", "Italiano"},
    {"pt_BR", "Português (Brasil)"}, {"pl", "Polski"}, {"ru", "Русский"},
};

// The wide texts of the language in force, by the English text's address:
// the texts are literals, so an address stands for its text.
std::unordered_map<const char*, std::wstring>& wideTexts()
{
    static std::unordered_map<const char*, std::wstring> texts;
    return texts;
}

// The environment's LANGUAGE as the game found it, for going back to auto.
struct Environment
{
    bool read = false;
    std::string language; // empty when unset
};

Environment& environment()
{
    static Environment found;
    if (!found.read)
    {
        found.read = true;
        const char* language = std::getenv("LANGUAGE");
        found.language = language ? language : "";
    }
    return found;
}

bool isCLocale(const char* name)
{
    return !name || !*name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

// The locale the environment asks messages in, as setlocale would read it.
const char* messagesLocale()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return nullptr;
}

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The installed game's locale folder, from the program's own place.
std::string installedLocaleFolder()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "";
    std::string program(path, static_cast<size_t>(length));
    return program.substr(0, program.rfind('/') + 1) + SKARROW_LOCALE_FROM_GAME;
}

// gettext reads LANGUAGE only when the messages' locale is not C: where the
// player's own locale is not generated on this machine, C.UTF-8 stands in.
void messagesLocaleNotC()
{
    const char* name = std::setlocale(LC_MESSAGES, "");
    if (isCLocale(name))
        std::setlocale(LC_MESSAGES, "C.UTF-8");
}

void setLanguageVariable(const std::string& value)
{
    if (value.empty())
        unsetenv("LANGUAGE");
    else
        setenv("LANGUAGE", value.c_str(), 1);
}
} // namespace

const char* const kLanguageChoices[] = {"auto", "en", "fr", "de", "es", "it", "pt_BR", "pl", "ru",
                                        nullptr};

const char* languageName(const char* code)
{
    for (const Language& language : kLanguages)
        if (std::strcmp(language.code, code) == 0)
            return language.name;
    return code;
}

void startTranslation()
{
    const std::string installed = installedLocaleFolder();
    const std::string folder = exists(installed + "/fr/LC_MESSAGES/skarrow.mo") ? installed
                                                                          : SKARROW_BUILD_LOCALEDIR;
    bindtextdomain(kDomain, folder.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(kDomain);
    environment();
}

bool chooseLanguage(const std::string& code)
{
    static std::string chosen;
    const bool changed = code != chosen;
    chosen = code;
    const Environment& found = environment();
    const char* wanted = messagesLocale();
    if ((code == "auto" || code.empty()) && wanted && isCLocale(wanted))
    {
        // LANG=C asks for the program's own words, whatever LANGUAGE says.
        setLanguageVariable(found.language);
        std::setlocale(LC_MESSAGES, "C");
    }
    else if (code == "auto" || code.empty())
    {
        // LANGUAGE first; else the language part of LANG=fr_FR.UTF-8, also
        // where that locale is not generated on this machine.
        std::string language = found.language;
        if (language.empty() && wanted && std::strncmp(wanted, "C.", 2) != 0)
        {
            language = wanted;
            language = language.substr(0, language.find_first_of(".@"));
        }
        setLanguageVariable(language);
        messagesLocaleNotC();
    }
    else
    {
        setLanguageVariable(code);
        messagesLocaleNotC();
    }
    // A new setlocale makes gettext forget what it looked up before.
    wideTexts().clear();
    return changed;
}

std::string languageInForce()
{
    // The catalogue's own header names its language.
    const char* header = dgettext(kDomain, "");
    const char* field = header ? std::strstr(header, "Language: ") : nullptr;
    if (!field)
        return "en";
    field += std::strlen("Language: ");
    return std::string(field, std::strcspn(field, "\n"));
}

const char* tr(const char* english)
{
    // gettext's answer to "" is the catalogue's header.
    return *english ? dgettext(kDomain, english) : english;
}

const wchar_t* trw(const char* english)
{
    std::unordered_map<const char*, std::wstring>& texts = wideTexts();
    auto found = texts.find(english);
    if (found == texts.end())
        found = texts.emplace(english, widen(tr(english))).first;
    return found->second.c_str();
}

const char* trn(const char* one, const char* many, unsigned long count)
{
    return dngettext(kDomain, one, many, count);
}

std::string formatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::wstring widen(const char* utf8)
{
    std::wstring out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p)
    {
        unsigned int c = *p++;
        int follow = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (c >= 0x80 && follow == 0)
        {
            out += L'\xFFFD';
            continue;
        }
        c &= follow == 3 ? 0x07 : follow == 2 ? 0x0F : follow == 1 ? 0x1F : 0x7F;
        bool broken = false;
        for (; follow > 0; --follow)
        {
            if ((*p & 0xC0) != 0x80)
            {
                broken = true;
                break;
            }
            c = (c << 6) | (*p++ & 0x3F);
        }
        out += broken ? L'\xFFFD' : static_cast<wchar_t>(c);
    }
    return out;
}
