#pragma once
// The far crowd: every Vumo beyond the models' reach drawn as one upright quad
// facing the camera, all of them in one buffer and one draw, from an atlas of
// the Vumo seen from a few sides in a few poses of its walk (made by the asset
// tool). A quad is placed from the Vumo's own state, where its model would be.
#include <irrlicht.h>

class CrowdImpostors
{
public:
    // Loads the atlas through the driver. Without it nothing is drawn, and
    // the crowd still walks and can still be shot.
    explicit CrowdImpostors(irr::video::IVideoDriver* driver);
    ~CrowdImpostors();
    CrowdImpostors(const CrowdImpostors&) = delete;
    CrowdImpostors& operator=(const CrowdImpostors&) = delete;

    // Empties the frame's list; the buffer keeps its memory.
    void begin();
    // One far Vumo: its feet, its heading (degrees about y, as Vumo::rotation.Y)
    // and where it is in its clip (0 standing, 1 to 21 the walk, fractions
    // between frames).
    void add(const irr::core::vector3df& feet, float headingDegrees, float frame);
    // Draws the list turned to the camera's eye, in one call, fogged as the
    // models are.
    void draw(irr::video::IVideoDriver* driver, const irr::scene::ICameraSceneNode& camera);
    //! quads in the frame's list.
    irr::u32 count() const { return listed; }

private:
    // What add() was told of one Vumo; the quad is placed at draw, once the eye is known.
    struct FarVumo
    {
        irr::core::vector3df feet;
        float heading;
        float frame;
    };

    void placeQuad(irr::u32 index, const FarVumo& vumo, const irr::core::vector3df& eye);
    void coverIndices();

    irr::video::IVideoDriver* driver;       // the atlas's and the buffer's; outlives this
    irr::video::ITexture* atlas = nullptr;  // held by the driver's texture cache; null when missing
    irr::video::SMaterial material;
    irr::core::array<FarVumo> vumos;        // the frame's list: the first listed are current
    irr::scene::SMeshBuffer quads;          // 4 corners (placed every draw) and 6 indices a Vumo
    irr::u32 listed = 0;
};
