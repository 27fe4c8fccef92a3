// The detail levels: what auto picks for a renderer, and what each level
// changes in a whole world built by Game::init (null driver): which model a
// pine draws at a distance, the ground's texture, the fog and the far plane;
// and a change made while the game runs.
#include "game.h"
#include "input/input.h"
#include "null_device.h"
#include "scene/CTreeSceneNode.h"
#include "scratch_folder.h"
#include "world/detail.h"
#include "world/forest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace irr;

namespace
{
TEST(DetailChoice, AutoIsLowOnASoftwareRendererAndHighElsewhere)
{
    struct Case
    {
        Detail setting;
        const char* renderer;
        Detail chosen;
    };
    const Case cases[] = {
        {Detail::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", Detail::Low},
        {Detail::Auto, "Gallium 0.4 on softpipe", Detail::Low},
        {Detail::Auto, "Software Rasterizer (SWRAST)", Detail::Low},
        {Detail::Auto, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Detail::High},
        {Detail::Auto, "NVIDIA GeForce GTX 1060/PCIe/SSE2", Detail::High},
        {Detail::Auto, "Irrlicht NullDevice", Detail::High},
        {Detail::Auto, "", Detail::High},
        // A level the player chose stands whatever the renderer.
        {Detail::High, "llvmpipe (LLVM 15.0.6, 256 bits)", Detail::High},
        {Detail::Medium, "llvmpipe (LLVM 15.0.6, 256 bits)", Detail::Medium},
        {Detail::Low, "NVIDIA GeForce GTX 1060/PCIe/SSE2", Detail::Low},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseDetail(c.setting, c.renderer), c.chosen) << c.renderer;
}

// A whole world with a forest, at a detail level chosen before it is built.
class DetailWorld : public ::testing::Test
{
protected:
    void build(Detail level, float viewDistance = 0.0f)
    {
        setenv("ALSOFT_DRIVERS", "null", 0);
        game = Game::create(nd.driver, nd.smgr, &input, nd.gui, nd.cursor, nd.fs);
        game->settings.detail = static_cast<int>(level);
        game->settings.viewDistance = viewDistance;
        testing::internal::CaptureStdout(); // the progress line
        const bool ready = game->init(1024, 768, 0, 300, false);
        output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ready);
        tree = game->world->forest().trees().front();
        tree->updateAbsolutePosition();
    }

    ~DetailWorld() override { Game::destroy(); }

    // What the pine draws with the camera this far beyond its edge: "full", "low"
    // (the low-detail mesh) or "impostor".
    std::string modelAt(float beyondEdge)
    {
        const core::aabbox3df& box = tree->getBoundingBox();
        const float radius = (box.MaxEdge - box.MinEdge).getLength() * 0.5f;
        game->world->camera()->setPosition(tree->getWorldCentre() + core::vector3df(radius + beyondEdge, 0, 0));
        game->world->camera()->updateAbsolutePosition();
        tree->getLeafNode(); // grown at once, as the forest's budget would in its turn
        tree->OnRegisterSceneNode();
        const u32 drawn = tree->getDrawnMeshBuffer()->getVertexCount();
        if (drawn == 4)
            return "impostor";
        return drawn == tree->getVertexCount() ? "full" : "low";
    }

    float fogEnd(float* start = nullptr) const
    {
        video::SColor colour;
        video::E_FOG_TYPE type;
        f32 begin, end, density;
        bool pixel, range;
        nd.driver->getFog(colour, type, begin, end, density, pixel, range);
        if (start)
            *start = begin;
        return end;
    }

    bool groundHasDetailTexture() const
    {
        return game->world->terrain()->getMaterial(0).MaterialType == video::EMT_DETAIL_MAP;
    }

    ScratchFolder folder{ScratchFolder::WorkInIt};
    NullDevice nd;
    Input input;
    Game* game = nullptr;
    scene::CTreeSceneNode* tree = nullptr;
    std::string output;
};

struct LevelCase
{
    Detail level;
    const char* at15; // the model a pine draws 15, 30 and 60 units beyond its edge
    const char* at30;
    const char* at60;
    bool groundDetail;
    bool clipsAtFog; // nothing beyond the fog's end is drawn
};

// Medium and low draw less at range than high: the low-detail pine and the
// impostor sooner, the fog nearer and nothing beyond it, a plainer ground.
const LevelCase kLevels[] = {
    {Detail::High, "full", "low", "low", true, false},
    {Detail::Medium, "low", "impostor", "impostor", false, true},
    {Detail::Low, "impostor", "impostor", "impostor", false, true},
};

class DetailLevelTest : public DetailWorld, public ::testing::WithParamInterface<LevelCase>
{
};

TEST_P(DetailLevelTest, LevelReachesTheForestTheGroundAndTheFog)
{
    const LevelCase& c = GetParam();
    build(c.level);
    EXPECT_EQ(game->world->detailLevel(game->settings), c.level);
    EXPECT_EQ(modelAt(15.0f), c.at15);
    EXPECT_EQ(modelAt(30.0f), c.at30);
    EXPECT_EQ(modelAt(60.0f), c.at60);
    EXPECT_EQ(groundHasDetailTexture(), c.groundDetail);

    float start = 0.0f;
    const float end = fogEnd(&start);
    if (c.level == Detail::High)
    {
        // The fog the world always had, and the engine's far plane beyond it.
        EXPECT_EQ(start, 250.0f);
        EXPECT_EQ(end, 1000.0f);
    }
    else
        EXPECT_LT(end, 1000.0f);
    EXPECT_EQ(game->world->camera()->getFarValue() == end, c.clipsAtFog);
    // Only auto says what it chose.
    EXPECT_EQ(output.find("Detail:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Levels, DetailLevelTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return std::string(detailName(info.param.level));
                         });

TEST_F(DetailWorld, AutoOnTheNullDriverIsHighAndSaysSoInOneLine)
{
    build(Detail::Auto);
    EXPECT_EQ(game->world->detailLevel(game->settings), Detail::High);
    EXPECT_NE(output.find("Detail: auto chose high for the renderer \"Irrlicht NullDevice\"\n"),
              std::string::npos)
        << output;
}

// The options panel applies a change at once: the forest, the ground and the fog
// follow, and going back restores high exactly.
TEST_F(DetailWorld, ALevelChangedInPlayTakesEffectAtOnce)
{
    build(Detail::High);
    ASSERT_EQ(modelAt(30.0f), "low");
    game->settings.detail = static_cast<int>(Detail::Low);
    game->applySettings();
    EXPECT_EQ(modelAt(30.0f), "impostor");
    EXPECT_FALSE(groundHasDetailTexture());
    EXPECT_LT(fogEnd(), 1000.0f);
    for (scene::CTreeSceneNode* each : game->world->forest().trees())
        EXPECT_EQ(each->getFarRange(), tree->getFarRange());

    game->settings.detail = static_cast<int>(Detail::High);
    game->applySettings();
    EXPECT_EQ(modelAt(30.0f), "low");
    EXPECT_TRUE(groundHasDetailTexture());
    float start = 0.0f;
    EXPECT_EQ(fogEnd(&start), 1000.0f);
    EXPECT_EQ(start, 250.0f);
    EXPECT_EQ(game->world->camera()->getFarValue(), 3000.0f);
}

// A view distance of the player's own moves the fog and the far plane at every
// level; 0 gives the level's own back.
TEST_F(DetailWorld, ViewDistanceMovesTheFogAndTheFarPlane)
{
    build(Detail::High, 400.0f);
    float start = 0.0f;
    EXPECT_EQ(fogEnd(&start), 400.0f);
    EXPECT_EQ(start, 100.0f);
    EXPECT_EQ(game->world->camera()->getFarValue(), 400.0f);
    EXPECT_EQ(modelAt(15.0f), "full"); // the trees keep the level's detail

    game->settings.viewDistance = 1500.0f;
    game->applySettings();
    EXPECT_EQ(fogEnd(), 1500.0f);
    EXPECT_EQ(game->world->camera()->getFarValue(), 1500.0f);

    game->settings.viewDistance = 0.0f;
    game->applySettings();
    EXPECT_EQ(fogEnd(), 1000.0f);
    EXPECT_EQ(game->world->camera()->getFarValue(), 3000.0f);
}
} // namespace
