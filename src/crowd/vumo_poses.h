#pragma once
// The crowd's poses. Every Vumo is a clone of one of two meshes playing the
// same two clips, so each pose is skinned once, on first use, into mesh
// buffers of its own that the driver keeps in hardware buffers, and every
// Vumo in that pose draws them: nothing is skinned per Vumo, nothing is sent
// to the card again frame by frame. A pose stays for the game's life.
#include <irrlicht.h>

#include <vector>

// What a Vumo's model shows: a frame of its clip (0 standing, 1 to 21 the walk)
// or, in the blend after a change of clip, a share of the way from the frame
// it showed before.
struct VumoPose
{
    // The blend's shares are quarters: at 30 frames a second and a blend of
    // 0.2 s, a step between two is less than two frames of the walk.
    static constexpr int kBlendSteps = 4;

    int frame = 0;
    int fromFrame = 0;
    int blendStep = kBlendSteps; // kBlendSteps: the frame alone

    // The pose nearest to a Vumo's frame and blend (Vumo::frame, blendFrom, blendWeight).
    static VumoPose of(float frame, float fromFrame, float weight);
};

class VumoPoses
{
public:
    enum Model
    {
        High = 0,
        Low = 1
    };

    // Loads both meshes through the scene manager's cache (loadCheckedMesh);
    // a missing one leaves its poses empty.
    explicit VumoPoses(irr::scene::ISceneManager* smgr);
    ~VumoPoses();
    VumoPoses(const VumoPoses&) = delete;
    VumoPoses& operator=(const VumoPoses&) = delete;

    //! The pose's buffers in the Vumo's own space (feet at the origin, facing
    //! +z), skinned on first use; null when the model's mesh is missing.
    const irr::scene::SMesh* pose(Model model, const VumoPose& pose);
    //! How many poses have been skinned since the start (each one once).
    irr::u32 skinnings() const { return skinCount; }

    // The last frame a pose may name: the walk's end, where it starts again.
    static constexpr int kLastFrame = 21;

private:
    irr::scene::SMesh* skin(Model model, const VumoPose& pose);
    static size_t slot(const VumoPose& pose);

    irr::scene::IAnimatedMesh* meshes[2];
    std::vector<irr::scene::SMesh*> cache[2]; // by slot
    irr::u32 skinCount = 0;
};
