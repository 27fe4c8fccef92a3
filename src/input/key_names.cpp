/*
 * Turns keys into names and names back into keys, and reads and writes the bindings built from
 * them. Both directions compute letters, digits, F keys and the number pad from runs of key codes
 * and leave the rest to one name table, so a name that is written reads back as the same key.
 * Bindings by place also go through a second table that pairs US keys with X key codes. All
 * binding text is parsed by checkBinding; readBinding only puts its verdict into words.
 */
#include "key_names.h"

#include <cctype>

using namespace irr;

namespace
{
struct Name
{
    EKEY_CODE key;
    const char* name;
};

// The first name of a key is the one the game writes; later ones are other
// spellings a player may use.
const Name kNames[] = {
    {KEY_LBUTTON, "Mouse1"},     {KEY_RBUTTON, "Mouse2"},     {KEY_MBUTTON, "Mouse3"},
    {KEY_SPACE, "Space"},        {KEY_TAB, "Tab"},            {KEY_BACK, "Backspace"},
    {KEY_RETURN, "Enter"},       {KEY_ESCAPE, "Escape"},      {KEY_UP, "Up"},
    {KEY_DOWN, "Down"},          {KEY_LEFT, "Left"},          {KEY_RIGHT, "Right"},
    {KEY_INSERT, "Insert"},      {KEY_DELETE, "Delete"},      {KEY_HOME, "Home"},
    {KEY_END, "End"},            {KEY_PRIOR, "PageUp"},       {KEY_NEXT, "PageDown"},
    {KEY_LSHIFT, "LeftShift"},   {KEY_RSHIFT, "RightShift"},  {KEY_LCONTROL, "LeftCtrl"},
    {KEY_RCONTROL, "RightCtrl"}, {KEY_LMENU, "LeftAlt"},      {KEY_RMENU, "RightAlt"},
    {KEY_CAPITAL, "CapsLock"},   {KEY_COMMA, "Comma"},        {KEY_PERIOD, "Period"},
    {KEY_MINUS, "Minus"},        {KEY_PLUS, "Plus"},          {KEY_OEM_1, "Semicolon"},
    {KEY_OEM_2, "Slash"},        {KEY_OEM_3, "Grave"},        {KEY_OEM_4, "BracketLeft"},
    {KEY_OEM_5, "Backslash"},    {KEY_OEM_6, "BracketRight"}, {KEY_OEM_7, "Apostrophe"},
    {KEY_ADD, "NumPlus"},        {KEY_SUBTRACT, "NumMinus"},
    // Other spellings.
    {KEY_RETURN, "Return"},      {KEY_ESCAPE, "Esc"},         {KEY_LSHIFT, "Shift"},
    {KEY_LCONTROL, "Ctrl"},      {KEY_LCONTROL, "Control"},   {KEY_LMENU, "Alt"},
    {KEY_PRIOR, "PgUp"},         {KEY_NEXT, "PgDn"},          {KEY_COMMA, ","},
    {KEY_PERIOD, "."},           {KEY_MINUS, "-"},            {KEY_PLUS, "+"},
    {KEY_PLUS, "="},             {KEY_OEM_1, ";"},            {KEY_OEM_2, "/"},
    {KEY_OEM_3, "`"},            {KEY_OEM_4, "["},            {KEY_OEM_5, "\\"},
    {KEY_OEM_6, "]"},            {KEY_OEM_7, "'"},
};

// The trailing space is part of the prefix: checkBinding compares and cuts exactly 6 characters,
// so a change of this text must change both numbers there. It stays lower case because it is
// compared with lowered text.
const char* const kPlace = "place ";

std::string lower(std::string text)
{
    // The cast to unsigned char matters: tolower is undefined for negative values, which the bytes
    // of UTF-8 text can be where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    // Some character is known to be neither space nor tab here, so the last one is found too. For
    // "  W " first and last are both 2, which gives length 1.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
} // namespace

std::string keyName(EKEY_CODE key)
{
    if (key >= KEY_KEY_A && key <= KEY_KEY_Z)
        return std::string(1, static_cast<char>('A' + (key - KEY_KEY_A)));
    if (key >= KEY_KEY_0 && key <= KEY_KEY_9)
        return std::string(1, static_cast<char>('0' + (key - KEY_KEY_0)));
    if (key >= KEY_F1 && key <= KEY_F24)
        return "F" + std::to_string(key - KEY_F1 + 1);
    if (key >= KEY_NUMPAD0 && key <= KEY_NUMPAD9)
        return "Num" + std::to_string(key - KEY_NUMPAD0);
    // The first match wins, so the order of the table decides what is written: KEY_LSHIFT gives
    // "LeftShift", never "Shift".
    for (const Name& name : kNames)
        if (name.key == key)
            return name.name;
    return "";
}

EKEY_CODE keyFromName(const std::string& name)
{
    const std::string word = lower(name);
    // A lone digit is the main block's key, not the number pad's. Lowering has already been done,
    // so "W" arrives as 'w' and lands 22 past KEY_KEY_A.
    if (word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0])))
        return static_cast<EKEY_CODE>(std::isdigit(static_cast<unsigned char>(word[0]))
                                          ? KEY_KEY_0 + (word[0] - '0')
                                          : KEY_KEY_A + (word[0] - 'a'));
    const size_t digits = word.find_first_of("0123456789");
    // Takes a stem followed by one or two digits and nothing else, which also keeps stoi from
    // overflowing on a long number. "Mouse1" gets in here as well, matches neither stem and goes
    // on to the table.
    if (digits != std::string::npos && digits > 0 && digits + 2 >= word.size() &&
        word.find_first_not_of("0123456789", digits) == std::string::npos)
    {
        const int number = std::stoi(word.substr(digits));
        const std::string stem = word.substr(0, digits);
        if (stem == "f" && number >= 1 && number <= 24)
            return static_cast<EKEY_CODE>(KEY_F1 + number - 1);
        // The length of 4 allows a single digit only: "Num5" is taken, "Num05" is not.
        if (stem == "num" && number <= 9 && word.size() == 4)
            return static_cast<EKEY_CODE>(KEY_NUMPAD0 + number);
    }
    for (const Name& entry : kNames)
        if (lower(entry.name) == word)
            return entry.key;
    return kNoKeyCode;
}

// The main block of a US keyboard in X's evdev key codes, row by row.
const KeyPlace kKeyPlaces[] = {
    {KEY_KEY_1, 10}, {KEY_KEY_2, 11}, {KEY_KEY_3, 12}, {KEY_KEY_4, 13}, {KEY_KEY_5, 14},
    {KEY_KEY_6, 15}, {KEY_KEY_7, 16}, {KEY_KEY_8, 17}, {KEY_KEY_9, 18}, {KEY_KEY_0, 19},
    {KEY_MINUS, 20}, {KEY_PLUS, 21},
    {KEY_KEY_Q, 24}, {KEY_KEY_W, 25}, {KEY_KEY_E, 26}, {KEY_KEY_R, 27}, {KEY_KEY_T, 28},
    {KEY_KEY_Y, 29}, {KEY_KEY_U, 30}, {KEY_KEY_I, 31}, {KEY_KEY_O, 32}, {KEY_KEY_P, 33},
    {KEY_OEM_4, 34}, {KEY_OEM_6, 35},
    {KEY_KEY_A, 38}, {KEY_KEY_S, 39}, {KEY_KEY_D, 40}, {KEY_KEY_F, 41}, {KEY_KEY_G, 42},
    {KEY_KEY_H, 43}, {KEY_KEY_J, 44}, {KEY_KEY_K, 45}, {KEY_KEY_L, 46}, {KEY_OEM_1, 47},
    {KEY_OEM_7, 48}, {KEY_OEM_3, 49}, {KEY_OEM_5, 51},
    {KEY_KEY_Z, 52}, {KEY_KEY_X, 53}, {KEY_KEY_C, 54}, {KEY_KEY_V, 55}, {KEY_KEY_B, 56},
    {KEY_KEY_N, 57}, {KEY_KEY_M, 58}, {KEY_COMMA, 59}, {KEY_PERIOD, 60}, {KEY_OEM_2, 61},
};
// Counted here because the header declares the array without a size, so sizeof cannot work on it
// elsewhere.
const int kKeyPlaceCount = static_cast<int>(sizeof kKeyPlaces / sizeof kKeyPlaces[0]);

bool hasPlace(EKEY_CODE usKey)
{
    return placeKeycode(usKey) != 0;
}

int placeKeycode(EKEY_CODE usKey)
{
    for (const KeyPlace& place : kKeyPlaces)
        if (place.usKey == usKey)
            return place.keycode;
    // 0 is free to mean "no place", as the codes in the table start at 10.
    return 0;
}

bool isMouseButton(EKEY_CODE key)
{
    return key == KEY_LBUTTON || key == KEY_RBUTTON || key == KEY_MBUTTON;
}

// Input::OnEvent also turns the pad's Start and Back into presses of these two keys.
bool isReservedKey(EKEY_CODE key)
{
    return key == KEY_ESCAPE || key == KEY_RETURN;
}

std::string bindingText(const KeyBinding& binding)
{
    return (binding.place ? kPlace : "") + keyName(binding.key);
}

// Builds the result in a local copy and assigns it only at the end, so a fault leaves binding
// untouched. Blank text returns before named is written, so the caller should set it beforehand.
BindingFault checkBinding(const std::string& text, KeyBinding& binding, EKEY_CODE* named)
{
    std::string word = trimmed(text);
    if (word.empty())
        return BindingFault::Nothing;
    KeyBinding read;
    if (lower(word).compare(0, 6, kPlace) == 0)
    {
        read.place = true;
        word = trimmed(word.substr(6));
    }
    read.key = keyFromName(word);
    // Set ahead of the checks below, so that a refused key can still be named in the message.
    if (named)
        *named = read.key;
    if (read.key == kNoKeyCode)
        return BindingFault::NoKey;
    // Comes before the test for a place, so "place Escape" is reported as a menu key.
    if (isReservedKey(read.key))
        return BindingFault::MenuKey;
    // A real key may still lack a place: "place Up" ends here, since the arrows are not in the
    // table.
    if (read.place && (isMouseButton(read.key) || !hasPlace(read.key)))
        return BindingFault::NoPlace;
    binding = read;
    return BindingFault::None;
}

std::string readBinding(const std::string& text, KeyBinding& binding)
{
    EKEY_CODE named = kNoKeyCode;
    switch (checkBinding(text, binding, &named))
    {
    case BindingFault::None: return "";
    case BindingFault::Nothing: return "binds nothing";
    case BindingFault::NoKey: return "\"" + trimmed(text) + "\" is no key";
    // Uses the key's own name instead of the player's spelling: "esc" is answered with "Escape is
    // kept for the menu".
    case BindingFault::MenuKey: return keyName(named) + " is kept for the menu";
    case BindingFault::NoPlace: return "\"" + trimmed(text) + "\" is no place on a keyboard";
    }
    return "";
}
