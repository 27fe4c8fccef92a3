// skarrow-assets: writes every generated asset of the game into a data folder.
// Usage: skarrow-assets [DATA_DIR]   (default "data")
#include "generators.h"

#include <cstdio>

namespace
{
struct Step
{
    const char* name;
    bool (*run)(const AssetContext&);
};

// Order matters only for the impostors: the pine's renders the bark and leaf
// images, the Vumo's its low-detail mesh and texture.
const Step kSteps[] = {
    {"terrain", generateTerrain},
    {"terrain textures", generateTerrainTextures},
    {"sky", generateSky},
    {"water", generateWater},
    {"particle", generateParticle},
    {"font", generateFont},
    {"menu images", generateMenuImages},
    {"gun", generateGun},
    {"vumo", generateVumo},
    {"vumo impostor", generateVumoImpostor},
    {"fire sound", generateFireSound},
    {"music", generateMusic},
    {"footsteps", generateFootsteps},
    {"hit sounds", generateHitSounds},
    {"forest sound", generateForestSound},
    {"confirmation sounds", generateConfirmSounds},
    {"pine textures", generatePineTextures},
    {"pine impostor", generatePineImpostor},
    {"icons", generateIcons},
};
} // namespace

int main(int argc, char** argv)
{
    AssetContext ctx;
    ctx.dir = argc > 1 ? argv[1] : "data";
    ctx.device = irr::createDevice(irr::video::EDT_NULL);
    if (!ctx.device)
    {
        std::printf("Could not create the engine's null device\n");
        return 1;
    }
    ctx.device->getLogger()->setLogLevel(irr::ELL_ERROR);
    ctx.driver = ctx.device->getVideoDriver();

    int failures = 0;
    for (const Step& step : kSteps)
    {
        if (!step.run(ctx))
        {
            std::printf("Asset step failed: %s\n", step.name);
            ++failures;
        }
    }
    ctx.device->drop();
    return failures == 0 ? 0 : 1;
}
