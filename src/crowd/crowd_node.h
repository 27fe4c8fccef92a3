#pragma once
// The crowd's one scene node. Each frame it walks the living Vumos, leaves out
// those outside the view, draws the near ones from the shared poses with their
// own place and heading (the detailed model within ten units, the low one
// beyond) and hands the far ones, beyond the detail level's reach, to the far
// crowd's impostors, which draw them all at once.
#include "crowd/crowd_impostors.h"

#include <irrlicht.h>

class Vumo;
class VumoManager;
class World;

class CrowdNode : public irr::scene::ISceneNode
{
public:
    // crowd: whose Vumos it draws; world: the detail level's reach of the models.
    CrowdNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* smgr, VumoManager& crowd,
              const World& world);

    void OnRegisterSceneNode() override;
    void render() override;
    const irr::core::aabbox3df& getBoundingBox() const override { return box; }

    //! What the last frame drew: Vumos as models (detailed and low) and as impostors.
    struct Counts
    {
        irr::u32 high = 0;
        irr::u32 low = 0;
        irr::u32 far = 0;
    };
    const Counts& drawn() const { return lastCounts; }

private:
    void drawModel(irr::video::IVideoDriver* driver, const Vumo& vumo, int model);

    VumoManager& crowd;
    const World& world;
    CrowdImpostors impostors;
    Counts lastCounts;
    irr::core::aabbox3df box;
};
