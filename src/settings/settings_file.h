#pragma once
// The settings file, ${XDG_CONFIG_HOME:-~/.config}/skarrow/settings.ini: the
// same file whether the game runs installed or from the source tree. Plain
// "key = value" lines; '#' starts a comment. Saving rewrites only the values
// that changed, so whatever a player wrote by hand (comments, keys this game
// does not know, the order) stays.
#include "settings.h"

#include <string>
#include <vector>

// The lines of a text, without their '\n'; a last line without one counts.
std::vector<std::string> splitLines(const std::string& text);

// Reads the text of a settings file. Each line that cannot be read, each value
// clamped into its range and each unknown key adds one line to problems,
// naming fileName and the line number; a setting whose line cannot be read
// keeps its value. Two actions on one key are found on the player's layout.
Settings readSettings(const std::string& text, const std::string& fileName,
                      std::vector<std::string>* problems,
                      const KeyboardLayout& layout = KeyboardLayout());

// The text with every setting that differs between loaded (what the text was
// read as) and now written into its lines; other lines stay as they are.
// Settings the text lacks are added at its end, each under its help line.
std::string writeSettings(const std::string& text, const Settings& loaded, const Settings& now);

// ${XDG_CONFIG_HOME:-~/.config}/skarrow/settings.ini; "" without a home folder.
std::string settingsPath();

class SettingsFile
{
public:
    explicit SettingsFile(const std::string& path = settingsPath());

    // Reads the file, printing one line per problem; a missing file means the
    // defaults and prints nothing. layout: the player's, where the bindings'
    // keys are compared.
    Settings load(const KeyboardLayout& layout = KeyboardLayout());
    // Writes the settings into the file through the crash-safe writer, making
    // its folder when needed; prints one line and returns false on failure.
    bool save(const Settings& now);
    const std::string& path() const { return filePath; }

private:
    std::string filePath;
    std::string text;  // as last read or written
    Settings loaded;   // what text says
    bool writable = true; // false when a file that is there could not be read
};
