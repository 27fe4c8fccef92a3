#pragma once
// The high-score table and its file "scores": the games finished on this
// machine, in rank order, shared with every other copy that runs at once.
// Needs no engine.
#include "file_stamp.h"

#include <istream>
#include <list>

//! One finished game in the high-score table.
struct HighScore
{
    int kills;
    int score;
    float time; // negative while this is the newest entry
    float accuracy;
    bool operator<(const HighScore& other) const;
};

class ScoreTable
{
public:
    //! The score file's name, in the working folder.
    static constexpr const char* kFile = "scores";

    // home: the file the games still unsaved go to when the table goes (none when null).
    explicit ScoreTable(const char* home = nullptr) : home(home) {}
    ~ScoreTable();
    ScoreTable(const ScoreTable&) = delete;
    ScoreTable& operator=(const ScoreTable&) = delete;

    // ---- files/scores.cpp: the table and its file ----
    // Appends the file's records to the table; the entries the table then holds.
    int load(const char* name);
    // Appends the records of a score file's text to the table.
    static void read(std::istream& in, std::list<HighScore>& table);
    bool save(const char* name) const; // false when the file could not be replaced
    //! The table in rank order, as the menu shows it.
    const std::list<HighScore>& entries() const { return scores; }
    // A row as it stands, in no order until sort (a table read elsewhere).
    void append(const HighScore& entry) { scores.push_back(entry); }
    void sort() { scores.sort(); }
    void clear() { scores.clear(); }
    // A new game starts: the last one's entry is no longer the newest.
    void markAllSeen();

    // ---- files/shared_scores.cpp: one scores file for every copy running at once ----
    // A finished game: saved into the file named at once (see merge); kept
    // unsaved for the next try when the file could not be replaced.
    bool record(const HighScore& entry, const char* name);
    // Adds this copy's unsaved games to the file as it stands now, under the
    // lock file beside it, and shows the merged table. False, after one line,
    // when the file could not be replaced; the games then wait for the next try.
    bool merge(const char* name);
    // Reads the file again when another copy has replaced it since this one
    // last read or wrote it; this copy's newest game keeps its highlight.
    void refresh(const char* name);
    // In the menu: looks at the scores file again once a second.
    void watch(float dt);

private:
    const char* home;
    //! The table: read at start-up, merged with the file when a game ends and
    //! read again in the menu when another copy changed the file.
    std::list<HighScore> scores;
    //! Finished games the file lacks because they could not be saved yet.
    std::list<HighScore> unsaved;
    //! The scores file as this copy last read or wrote it.
    FileStamp stamp;
    //! Seconds until the menu looks at the scores file again.
    float check = 0.0f;
};
