#pragma once
// The graphics detail levels: what each one draws, and the level "auto" picks
// for the machine. High is the world as it has always been drawn; medium and
// low give up detail at range, where a renderer that works in software (which
// pays for every pixel of every leaf card) spends most of its frame.
#include <irrlicht.h>

#include <string>

// In the order of kDetailChoices (settings/settings.h).
enum class Detail
{
    Auto,
    Low,
    Medium,
    High,
};

const char* detailName(Detail level);

// What a level draws.
struct DetailProfile
{
    float midRange;     // beyond a tree's edge: its low-detail mesh
    float leafRange;    // beyond a tree's edge: its impostor, without leaves
    float viewDistance; // where the fog ends; it starts at a quarter of this
    bool clipAtFog;     // nothing beyond the fog's end is drawn (the camera's far plane)
    bool groundDetail;  // the terrain's second, detail texture
    float crowdModelRange; // beyond this from the eye a Vumo is drawn as an impostor, not a model

    bool operator==(const DetailProfile& other) const;
};

// The level's profile; a view distance above 0 (the player's own) replaces
// the level's and draws nothing beyond it.
DetailProfile detailProfile(Detail level, float viewDistance = 0.0f);

// Whether an OpenGL renderer string names a software rasteriser (llvmpipe,
// softpipe, swrast), in any case.
bool softwareRenderer(const std::string& renderer);
// The level a setting stands for on this renderer: auto is low on a software
// renderer, high on any other.
Detail chooseDetail(Detail setting, const std::string& renderer);
// The OpenGL renderer string of the driver's context, or the driver's name
// when it is not OpenGL (the null driver).
std::string rendererName(irr::video::IVideoDriver* driver);
