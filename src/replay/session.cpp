// The game being played or watched, step by step.
#include "replay/session.h"

#include "input/input.h"
#include "replay/replay_playback.h"
#include "text/translate.h"

#include <algorithm>
#include <cwchar>

using namespace irr;

Session::Session() = default;
Session::~Session() = default;

void Session::playOn()
{
    windowAway = false;
    sampler.reset();
}

void Session::begin()
{
    windowAway = false;
    playTime = 0.0f;
    clock.reset();
    sampler.reset();
}

int Session::steps(float dt)
{
    // At 4x a frame of 0.02 s counts as 0.08 s; while the replay is paused the pace is 0 and the
    // clock gets no time.
    return clock.advance(playback ? dt * playback->pace() : dt);
}

void Session::gather(const Input& input, const Settings& settings, const core::vector3df& mouse)
{
    sampler.gather(input, settings, mouse);
}

StepInput Session::next()
{
    if (playback)
    {
        const StepInput in = playback->next();
        // Steps recorded by holdStill carry paused, which is how watchingLine learns that the
        // window was away.
        playback->away = in.paused;
        return in;
    }
    const StepInput in = sampler.take(FixedClock::kStep);
    recorder.add(in);
    return in;
}

void Session::holdStill(float dt)
{
    StepInput still;
    still.paused = true;
    // While watching, the clock still advances but nothing is added to the recording.
    for (int steps = clock.advance(dt); steps > 0 && !playback; --steps)
        recorder.add(still);
}

void Session::watch(const Replay& replay, int homeClones)
{
    playback.reset(new ReplayPlayback(replay));
    playback->homeClones = homeClones;
}

bool Session::watchEnded() const
{
    return playback && playback->done();
}

int Session::stopWatching()
{
    // Read before the reset destroys the playback that holds it; a game must be being watched.
    const int clones = playback->homeClones;
    playback.reset();
    return clones;
}

void Session::updateWatchKeys(const Input& input)
{
    if (input.pressed(KEY_SPACE))
        playback->paused = !playback->paused;
    // A pace picked during a pause leaves paused as it is, and takes effect once Space plays on.
    const struct
    {
        EKEY_CODE key;
        float speed;
    } paces[] = {{KEY_KEY_1, 1.0f}, {KEY_KEY_2, 2.0f}, {KEY_KEY_4, 4.0f}};
    for (const auto& pace : paces)
        if (input.pressed(pace.key))
            playback->speed = pace.speed;
}

void Session::watchingLine(wchar_t* line, int size) const
{
    if (playback->away)
        std::swprintf(line, size, L"%ls", trw("Replay: the player's window was away here"));
    else if (playback->paused)
        std::swprintf(line, size, L"%ls", trw("Replay, paused: Space plays on, Escape returns to the menu"));
    else
        std::swprintf(line, size, trw("Replay at %dx: Space pauses, 1 2 4 the pace, Escape returns"),
                      static_cast<int>(playback->speed));
}

// A click on a row wins over the keys. With 5 rows and none chosen, Down picks row 0 and Up row 4;
// from then on both stop at the ends.
int Session::chooseRow(const Input& input, int rows, int clicked)
{
    if (clicked >= 0 && clicked < rows)
    {
        chosen = clicked;
        return clicked;
    }
    if (rows == 0)
        return kNoRow;
    if (input.pressed(KEY_DOWN))
        chosen = chosen < 0 ? 0 : std::min(chosen + 1, rows - 1);
    if (input.pressed(KEY_UP))
        chosen = chosen < 0 ? rows - 1 : std::max(chosen - 1, 0);
    // Also drops a row that lies past the end of a shorter table, before Enter could return it.
    // With no row chosen, Escape and Enter are not claimed for the table.
    if (chosen < 0 || chosen >= rows)
    {
        chosen = -1;
        return kNoRow;
    }
    if (input.pressed(KEY_ESCAPE))
    {
        chosen = -1;
        return kTableKeys;
    }
    if (input.pressed(KEY_RETURN))
        return chosen;
    return input.pressed(KEY_DOWN) || input.pressed(KEY_UP) ? kTableKeys : kNoRow;
}
