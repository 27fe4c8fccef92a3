#pragma once
// The player's language: every word the player reads goes through tr() or
// trw(), which look it up in the game's gettext catalogue (po/). With no
// catalogue for the language, or in the C locale, a text is its English self.
#include <string>

// Marks a text for the catalogue where it is only stored; it is looked up
// where it is shown.
#define N_(text) text

// The languages the language setting offers, in the order of
// Settings::language: auto (from the environment), then English and the
// catalogues. Ends with a null.
extern const char* const kLanguageChoices[];
// A language's own name for itself ("Français"), for the Options panel.
const char* languageName(const char* code);

// Finds the catalogues: the install's locale folder beside an installed game,
// else the build's. Call once, before the first look-up.
void startTranslation();
// Puts a language in force at once: "auto" for the environment's (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG), or a code of kLanguageChoices. Needs no
// generated locale: the C.UTF-8 one carries the messages.
// True when the code differs from the one chosen before.
bool chooseLanguage(const std::string& code);
// The code in force, "en" for English.
std::string languageInForce();

// A text in the player's language, as UTF-8.
const char* tr(const char* english);
// The same as wide characters, kept until the language changes: the frame
// looks it up without allocating.
const wchar_t* trw(const char* english);
// Plural forms: the text for count in the player's language.
const char* trn(const char* one, const char* many, unsigned long count);

// A printf format (a translated one, as a rule) filled in, as a string.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// UTF-8 to wide characters; a broken sequence reads as U+FFFD.
std::wstring widen(const char* utf8);
