// The detail level in force: what auto stands for on this machine, and putting
// a level and the view distance into the world while it runs.
#include "world.h"

#include "settings/settings.h"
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

void World::chooseAutoDetail(const Settings& settings)
{
    const std::string renderer = rendererName(driver);
    autoDetail = chooseDetail(Detail::Auto, renderer);
    if (static_cast<Detail>(settings.detail) != Detail::Auto)
        return;
    std::printf(tr("Detail: auto chose %s for the renderer \"%s\"\n"), detailName(autoDetail),
                renderer.c_str());
    std::fflush(stdout);
}

Detail World::detailLevel(const Settings& settings) const
{
    const Detail level = static_cast<Detail>(settings.detail);
    return level == Detail::Auto ? autoDetail : level;
}

void World::applyDetail(const Settings& settings)
{
    const DetailProfile wanted = detailProfile(detailLevel(settings), settings.viewDistance);
    const bool treesChange =
        wanted.midRange != profile.midRange || wanted.leafRange != profile.leafRange;
    profile = wanted;

    driver->setFog(kFogColour, video::EFT_FOG_LINEAR, profile.viewDistance * kFogStartShare,
                   profile.viewDistance, 0.0f, true, false);
    if (eye)
        eye->setFarValue(profile.clipAtFog ? profile.viewDistance : kEngineFarValue);
    if (terrainNode)
        for (u32 i = 0; i < terrainNode->getMaterialCount(); ++i)
            terrainNode->getMaterial(i).MaterialType =
                profile.groundDetail ? video::EMT_DETAIL_MAP : video::EMT_SOLID;
    if (treesChange)
        trees.setDistances(profile.midRange, profile.leafRange);
}
