// The interface's text on the null driver: a frame's HUD and high-score table
// placed with the TrueType font against the bitmap font of data/ it replaced
// (the glyphs' placing and the draw calls, the CPU's part of a frame), and
// the making of one size, paid once the first time a size is asked.
#include "files/asset_files.h"
#include "scratch_folder.h"
#include "text/font_shelf.h"
#include "text/text_font.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

using namespace irr;

namespace
{
// What one frame of the menu and the HUD writes.
const wchar_t* const kFrameTexts[] = {
    L"Kills 12", L"Accuracy 87.5", L"Score 1234", L"3",  L"Highscores", L"Kills", L"Time",
    L"Score",    L"12",            L"3:05",       L"950", L"7",         L"2:10",  L"610",
};

void HudAndTableText(benchmark::State& state)
{
    ScratchFolder folder{ScratchFolder::WorkInIt}; // data/ for the bitmap font
    IrrlichtDevice* device = createDevice(video::EDT_NULL);
    device->getLogger()->setLogLevel(ELL_NONE);
    FontShelf shelf(device->getVideoDriver(), device->getGUIEnvironment(), asset::kSansFontFile,
                    asset::kSansBoldFontFile);
    gui::IGUIFont* font = state.range(0) ? shelf.interfaceFont(1.0f)
                                         : device->getGUIEnvironment()->getFont(asset::kFont);
    core::stringw texts[sizeof kFrameTexts / sizeof kFrameTexts[0]];
    for (size_t i = 0; i < sizeof kFrameTexts / sizeof kFrameTexts[0]; ++i)
        texts[i] = kFrameTexts[i];
    const video::SColor white(255, 255, 255, 255);
    for (auto _ : state)
        for (const core::stringw& text : texts)
            font->draw(text, core::rect<s32>(100, 100, 100, 100), white, false, false, nullptr);
    state.SetLabel(state.range(0) ? "DejaVu Sans, 14 px" : "bitmap font");
    device->drop();
}
BENCHMARK(HudAndTableText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void MakeOneSize(benchmark::State& state)
{
    IrrlichtDevice* device = createDevice(video::EDT_NULL);
    device->getLogger()->setLogLevel(ELL_NONE);
    for (auto _ : state)
    {
        TextFont* font = TextFont::open(device->getVideoDriver(), asset::kSansFontFile,
                                        static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(font);
        font->drop();
    }
    device->drop();
}
BENCHMARK(MakeOneSize)->Arg(10)->Arg(14)->Arg(28)->Arg(42)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
