#include "detail.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>

namespace
{
// High: the distances the forest was always drawn with, the fog of 250 to 1000
// and the engine's far plane (3000) beyond it.
// The crowd's models reach 60 units (a Vumo there is some 40 pixels tall in
// the default window); the lower levels hand the far crowd to the impostors sooner.
const DetailProfile kHigh = {20.0f, 80.0f, 1000.0f, false, true, 60.0f};
// Measured in a real window on llvmpipe (bench/README.md): the leaves in view are
// most of the forest's cost and the impostor is cheap, the ground's detail
// texture costs a fifth of the bare world's frame, and the land beyond 600
// units is fog.
const DetailProfile kMedium = {8.0f, 20.0f, 700.0f, true, false, 40.0f};
const DetailProfile kLow = {4.0f, 8.0f, 600.0f, true, false, 25.0f};

const char* const kSoftwareRenderers[] = {"llvmpipe", "softpipe", "swrast"};
} // namespace

const char* detailName(Detail level)
{
    switch (level)
    {
    case Detail::Auto: return "auto";
    case Detail::Low: return "low";
    case Detail::Medium: return "medium";
    case Detail::High: return "high";
    }
    return "auto";
}

bool DetailProfile::operator==(const DetailProfile& other) const
{
    return midRange == other.midRange && leafRange == other.leafRange &&
           viewDistance == other.viewDistance && clipAtFog == other.clipAtFog &&
           groundDetail == other.groundDetail && crowdModelRange == other.crowdModelRange;
}

DetailProfile detailProfile(Detail level, float viewDistance)
{
    DetailProfile profile = level == Detail::Low ? kLow : level == Detail::Medium ? kMedium : kHigh;
    if (viewDistance > 0.0f)
    {
        profile.viewDistance = viewDistance;
        profile.clipAtFog = true;
    }
    return profile;
}

bool softwareRenderer(const std::string& renderer)
{
    std::string text = renderer;
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : kSoftwareRenderers)
        if (text.find(name) != std::string::npos)
            return true;
    return false;
}

Detail chooseDetail(Detail setting, const std::string& renderer)
{
    if (setting != Detail::Auto)
        return setting;
    return softwareRenderer(renderer) ? Detail::Low : Detail::High;
}

std::string rendererName(irr::video::IVideoDriver* driver)
{
    if (driver->getDriverType() == irr::video::EDT_OPENGL)
    {
        // The engine makes its context current when it opens the window, and keeps it.
        const GLubyte* name = glGetString(GL_RENDERER);
        if (name)
            return reinterpret_cast<const char*>(name);
    }
    return irr::core::stringc(driver->getName()).c_str();
}
