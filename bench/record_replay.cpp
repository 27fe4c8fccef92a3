// Records the standard replay of the frame benchmark: a 30-second game of the
// default world (100 clones, 1000 trees) played by a fixed script on the null
// driver, through the game's own recorder. The same bytes on every run; the
// build makes it again whenever the game (and so the format) changes.
//
// Usage: record_replay OUTPUT
#include "default_world.h"
#include "files/replace_file.h"
#include "input_events.h"
#include "player.h"
#include "replay/replay_folder.h"

#include <irrlicht.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace irr;

namespace
{
const int kWidth = DefaultWorld::kWidth;
const int kHeight = DefaultWorld::kHeight;
const int kFps = 60;
const int kSeconds = 30;

void key(Input& input, EKEY_CODE code, bool down)
{
    input.OnEvent(keyEvent(code, down));
}

void button(Input& input, EMOUSE_INPUT_EVENT what)
{
    input.OnEvent(mouseEvent(what, kWidth / 2, kHeight / 2));
}

// The key held over a stretch of the game: a while before the crowd's row,
// through it, a side step, on into the forest, back.
EKEY_CODE walkingKey(double t)
{
    if (t < 5.0)
        return KEY_KEY_CODES_COUNT;
    if (t < 6.0)
        return KEY_KEY_W;
    if (t < 8.0)
        return KEY_KEY_D;
    if (t < 20.0)
        return KEY_KEY_W;
    if (t < 22.0)
        return KEY_KEY_A;
    if (t < 26.0)
        return KEY_KEY_S;
    return KEY_KEY_CODES_COUNT;
}

// One frame of the script at time t: the walk, a click every 1.25 s, and a
// slow sweep of the view to both sides.
void play(Input& input, FakeCursor& cursor, int frame)
{
    const double t = static_cast<double>(frame) / kFps;
    const EKEY_CODE before = walkingKey(t - 1.0 / kFps), now = walkingKey(t);
    if (frame > 0 && before != now && before != KEY_KEY_CODES_COUNT)
        key(input, before, false);
    if ((frame == 0 || before != now) && now != KEY_KEY_CODES_COUNT)
        key(input, now, true);
    if (frame % (kFps * 5 / 4) == kFps * 5 / 4 - 1)
    {
        button(input, EMIE_LMOUSE_PRESSED_DOWN);
        button(input, EMIE_LMOUSE_LEFT_UP);
    }
    const int dx = static_cast<int>(std::lround(4.0 * std::sin(t * 0.9)));
    const int dy = frame % 120 == 0 ? (frame / 120 % 2 ? 2 : -2) : 0;
    cursor.setPosition(kWidth / 2 + dx, kHeight / 2 + dy);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: record_replay OUTPUT\n");
        return 2;
    }
    setenv("ALSOFT_DRIVERS", "null", 0); // nothing is heard: no sound card is looked for
    DefaultWorld world;
    int status = 1;
    if (world.build())
    {
        Game* game = world.game;
        game->world->camera()->setPosition(core::vector3df(150.0f, 0.0f, 112.0f));
        game->player->rotation.set(8.0f, 0.0f, 0.0f);
        game->start();
        for (int frame = 0; frame < kFps * kSeconds; ++frame)
        {
            play(world.input, world.cursor, frame);
            game->update(1.0f / kFps);
        }
        key(world.input, KEY_ESCAPE, true);
        key(world.input, KEY_ESCAPE, false);
        game->update(1.0f / kFps);
        std::ifstream in(replayFolder(ScoreTable::kFile) + "/" + kLastReplay, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Replaced whole, as every generated asset: a build stopped here leaves
        // no half replay that the next build would take as made.
        status = !bytes.empty() && replaceFile(argv[1], bytes) ? 0 : 1;
        std::printf("Recorded %d kills, score %d, %d shots, %.2f s: %zu bytes\n", game->player->kills,
                    game->player->score, game->player->shots,
                    static_cast<double>(game->session.time()),
                    bytes.size());
    }
    return status;
}
