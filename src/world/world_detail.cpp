// The detail level in force: what auto stands for on this machine, and putting
// a level and the view distance into the world while it runs.
#include "game.h"

#include "scene/CTreeSceneNode.h"
#include "text/translate.h"

#include <cstdio>

using namespace irr;

namespace
{
const video::SColor kFogColour(0, 240, 240, 245);
const float kFogStartShare = 0.25f; // of the view distance: 250 of 1000, as always
// The engine's own far plane, which high keeps: the fogged land beyond the fog's
// end still meets the sky where it always did.
const float kEngineFarValue = 3000.0f;
} // namespace

void Game::chooseAutoDetail()
{
    const std::string renderer = rendererName(driver);
    autoDetail = chooseDetail(Detail::Auto, renderer);
    if (static_cast<Detail>(settings.detail) != Detail::Auto)
        return;
    std::printf(tr("Detail: auto chose %s for the renderer \"%s\"\n"), detailName(autoDetail),
                renderer.c_str());
    std::fflush(stdout);
}

Detail Game::detailLevel() const
{
    const Detail level = static_cast<Detail>(settings.detail);
    return level == Detail::Auto ? autoDetail : level;
}

void Game::applyDetail()
{
    const DetailProfile wanted = detailProfile(detailLevel(), settings.viewDistance);
    const bool treesChange =
        wanted.midRange != detail.midRange || wanted.leafRange != detail.leafRange;
    detail = wanted;

    driver->setFog(kFogColour, video::EFT_FOG_LINEAR, detail.viewDistance * kFogStartShare,
                   detail.viewDistance, 0.0f, true, false);
    if (camera)
        camera->setFarValue(detail.clipAtFog ? detail.viewDistance : kEngineFarValue);
    if (terrain)
        for (u32 i = 0; i < terrain->getMaterialCount(); ++i)
            terrain->getMaterial(i).MaterialType =
                detail.groundDetail ? video::EMT_DETAIL_MAP : video::EMT_SOLID;
    if (treesChange)
        for (scene::CTreeSceneNode* tree : forestTrees())
            tree->setDistances(detail.midRange, detail.leafRange);
}
