#include "settings_file.h"

#include "files/replace_file.h"
#include "input/input.h"
#include "text/translate.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace
{
const char* const kSpace = " \t\r\f\v";

std::string trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// One line of the file, taken apart. The reader and the writer both see a
// line through this, so the writer changes exactly what the reader read.
struct Line
{
    enum Kind
    {
        Blank, // empty or a comment
        Broken,
        Setting,
    } kind = Blank;
    std::string key, value;
    size_t valueStart = 0, valueEnd = 0; // the value's part of the line, comment excluded
};

Line parseLine(const std::string& line)
{
    Line parsed;
    const std::string content = trim(line);
    if (content.empty() || content[0] == '#')
        return parsed;
    const size_t equals = line.find('=');
    parsed.kind = Line::Broken;
    if (equals == std::string::npos)
        return parsed;
    parsed.key = trim(line.substr(0, equals));
    if (parsed.key.empty())
        return parsed;
    parsed.kind = Line::Setting;
    parsed.valueStart = equals + 1;
    parsed.valueEnd = line.find('#', parsed.valueStart);
    if (parsed.valueEnd == std::string::npos)
        parsed.valueEnd = line.size();
    while (parsed.valueEnd > parsed.valueStart && line[parsed.valueEnd - 1] == '\r')
        --parsed.valueEnd; // a Windows line end stays after the value
    parsed.value = trim(line.substr(parsed.valueStart, parsed.valueEnd - parsed.valueStart));
    return parsed;
}

// Makes every missing folder of the path, as mkdir -p does; private to the
// player, as configuration folders are.
bool makeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1))
    {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}
} // namespace

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

namespace
{
// Whether a binding by place types another key on this layout than its name says.
bool movedByLayout(const KeyBinding& binding, const KeyboardLayout& layout)
{
    return binding.place && layout.keyOf(binding) != binding.key;
}

// Two actions on one key would both happen at each press: the later line of
// the file that makes two share a key on the player's layout is refused and
// its action keeps the default, until no two share one (the defaults never do).
void refuseSharedKeys(Settings& settings, int boundAt[], const std::string& fileName,
                      std::vector<std::string>* problems, const KeyboardLayout& layout)
{
    const Settings defaults;
    for (;;)
    {
        int refused = -1, other = -1;
        for (int a = 0; a < kActionCount; ++a)
            for (int b = 0; b < kActionCount; ++b)
                if (a != b && boundAt[a] > 0 &&
                    sameKey(settings.*actionKnob(a).binding, settings.*actionKnob(b).binding, layout) &&
                    (refused < 0 || boundAt[a] > boundAt[refused]))
                {
                    refused = a;
                    other = b;
                }
        if (refused < 0)
            return;
        const Knob& knob = actionKnob(refused);
        const Knob& owner = actionKnob(other);
        const KeyBinding& taken = settings.*knob.binding;
        const KeyBinding& held = settings.*owner.binding;
        // On a layout that moves the keys, say which key the two share.
        const std::string takenText = knobText(knob, settings), heldText = knobText(owner, settings);
        const bool takenMoved = movedByLayout(taken, layout), heldMoved = movedByLayout(held, layout);
        const irr::EKEY_CODE takenKey = layout.keyOf(taken), heldKey = layout.keyOf(held);
        settings.*knob.binding = defaults.*knob.binding;
        const std::string kept = knobText(knob, settings);
        std::string line;
        if (takenMoved)
            line = formatText(tr("%s: %s (%s on this keyboard) is %s's already, keeping %s"), knob.key,
                              takenText.c_str(), keyName(takenKey).c_str(), owner.key,
                              kept.c_str());
        else if (heldMoved)
            line = formatText(tr("%s: %s is %s's already (%s is %s on this keyboard), keeping %s"),
                              knob.key, takenText.c_str(), owner.key, heldText.c_str(),
                              keyName(heldKey).c_str(), kept.c_str());
        else
            line = formatText(tr("%s: %s is %s's already, keeping %s"), knob.key, takenText.c_str(),
                              owner.key, kept.c_str());
        if (problems)
            problems->push_back(fileName + ":" + std::to_string(boundAt[refused]) + ": " + line);
        boundAt[refused] = 0;
    }
}
} // namespace

Settings readSettings(const std::string& text, const std::string& fileName,
                      std::vector<std::string>* problems, const KeyboardLayout& layout)
{
    Settings settings;
    int boundAt[kActionCount] = {}; // the line that bound each action, 0 for the default
    const std::vector<std::string> lines = splitLines(text);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const Line line = parseLine(lines[i]);
        std::string problem;
        const Knob* knob = line.kind == Line::Setting ? findKnob(line.key) : nullptr;
        if (line.kind == Line::Broken)
            problem = tr("expected key = value");
        else if (line.kind == Line::Setting && !knob)
            problem = formatText(tr("unknown key \"%s\", kept but not used"), line.key.c_str());
        else if (knob)
            problem = setKnob(*knob, line.value, settings);
        if (!problem.empty() && problems)
            problems->push_back(fileName + ":" + std::to_string(i + 1) + ": " + problem);
        if (knob && problem.empty() && knobAction(*knob) >= 0)
            boundAt[knobAction(*knob)] = static_cast<int>(i) + 1;
    }
    refuseSharedKeys(settings, boundAt, fileName, problems, layout);
    return settings;
}

namespace
{
bool bindingsDiffer(const Settings& a, const Settings& b)
{
    for (int action = 0; action < kActionCount; ++action)
        if (!sameValue(actionKnob(action), a, b))
            return true;
    return false;
}

// A binding line that does not read as the key in force: one refused for
// taking another action's key, which would come to life once that action
// moves to another key.
bool readsOtherwise(const Knob& knob, const std::string& value, const Settings& now)
{
    KeyBinding binding;
    return knob.type == KnobType::Binding &&
           (!readBinding(value, binding).empty() || !(binding == now.*knob.binding));
}
} // namespace

std::string writeSettings(const std::string& text, const Settings& loaded, const Settings& now)
{
    // The bindings hang together: when one changes, every binding line is
    // written as it stands, so what is saved reads back as what is in force.
    const bool bindingsMoved = bindingsDiffer(loaded, now);
    std::string out;
    std::vector<bool> present(kKnobCount, false);
    for (const std::string& raw : splitLines(text))
    {
        std::string line = raw;
        const Line parsed = parseLine(line);
        const Knob* knob = parsed.kind == Line::Setting ? findKnob(parsed.key) : nullptr;
        if (knob)
        {
            present[knob - kKnobs] = true;
            if (!sameValue(*knob, loaded, now) ||
                (bindingsMoved && readsOtherwise(*knob, parsed.value, now)))
                line = line.substr(0, parsed.valueStart) + " " + knobText(*knob, now) +
                       (line.compare(parsed.valueEnd, 1, "#") == 0 ? " " : "") +
                       line.substr(parsed.valueEnd);
        }
        out += line + "\n";
    }
    if (text.empty())
        out += "# Skarrow's settings: key = value lines; '#' starts a comment.\n";
    for (int i = 0; i < kKnobCount; ++i)
        if (!present[i])
            out += std::string("# ") + kKnobs[i].help + "\n" + kKnobs[i].key + " = " +
                   knobText(kKnobs[i], now) + "\n";
    return out;
}

std::string settingsPath()
{
    // XDG: a relative or empty XDG_CONFIG_HOME is to be ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config && config[0] == '/')
        folder = config;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        folder = std::string(home) + "/.config";
    else
        return "";
    return folder + "/skarrow/settings.ini";
}

SettingsFile::SettingsFile(const std::string& path) : filePath(path) {}

Settings SettingsFile::load(const KeyboardLayout& layout)
{
    text.clear();
    loaded = Settings();
    if (filePath.empty())
        return loaded;
    std::ifstream in(filePath, std::ios::binary);
    if (!in)
    {
        if (errno != ENOENT)
        {
            writable = false; // saving would replace what could not be read
            std::printf(tr("Could not read the settings file \"%s\" (%s): playing with the defaults\n"),
                        filePath.c_str(), std::strerror(errno));
        }
        return loaded;
    }
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    std::vector<std::string> problems;
    loaded = readSettings(text, filePath, &problems, layout);
    for (const std::string& problem : problems)
        std::printf("%s\n", problem.c_str());
    std::fflush(stdout);
    return loaded;
}

bool SettingsFile::save(const Settings& now)
{
    const size_t slash = filePath.rfind('/');
    const std::string newText = writeSettings(text, loaded, now);
    if (!filePath.empty() && writable && slash != std::string::npos &&
        makeFolders(filePath.substr(0, slash)) && replaceFile(filePath, newText))
    {
        text = newText;
        loaded = now;
        return true;
    }
    std::printf(tr("Could not save the settings to \"%s\"\n"),
                filePath.empty() ? tr("settings.ini (no home folder)") : filePath.c_str());
    std::fflush(stdout);
    return false;
}
