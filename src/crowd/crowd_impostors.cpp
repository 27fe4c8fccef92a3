#include "crowd_impostors.h"

using namespace irr;

// Draws nothing yet: the far crowd is drawn by the models until the atlas lands.
CrowdImpostors::CrowdImpostors(video::IVideoDriver*)
{
}

CrowdImpostors::~CrowdImpostors() = default;

void CrowdImpostors::begin()
{
    Count = 0;
}

void CrowdImpostors::add(const core::vector3df&, float, float)
{
    ++Count;
}

void CrowdImpostors::draw(video::IVideoDriver*, const scene::ICameraSceneNode&)
{
}
