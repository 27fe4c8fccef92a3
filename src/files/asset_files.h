#pragma once
// Every file under data/: the asset tool writes them, the game reads them.
// Names are given as the game opens them, from its working folder; the tool
// writes each under fileName() into its output folder.
namespace asset
{
constexpr const char* kSkyBack = "data/sky_bk.png";
constexpr const char* kSkyFront = "data/sky_ft.png";
constexpr const char* kSkyRight = "data/sky_rt.png";
constexpr const char* kSkyLeft = "data/sky_lt.png";
constexpr const char* kSkyDown = "data/sky_dn.png";
constexpr const char* kSkyUp = "data/sky_up.png";
constexpr const char* kHeightMap = "data/terrain.bmp";
constexpr const char* kTerrainColour = "data/terrain-tex.jpg";
constexpr const char* kTerrainDetail = "data/terrain-detail.jpg";
constexpr const char* kWater = "data/water.png";
constexpr const char* kTreeDesign = "data/pine.xml"; // written by hand
constexpr const char* kPineImpostor = "data/pinebill.png";
constexpr const char* kPineLeaf = "data/pineleaf.png";
constexpr const char* kPineBark = "data/pinebark.png";
constexpr const char* kParticle = "data/particle.png";
constexpr const char* kGunMesh = "data/coach_gun.x";
constexpr const char* kGunTexture = "data/coach_gun.png"; // named inside the gun mesh
constexpr const char* kVumoMesh = "data/vumo.x";
constexpr const char* kVumoLowMesh = "data/vumo_low.x";
constexpr const char* kVumoTexture = "data/vumo.png"; // named inside both Vumo meshes
// The far Vumo from a few sides in a few poses (see crowd/impostor_atlas.h).
constexpr const char* kVumoFar = "data/vumo_far.png";
constexpr const char* kFireSound = "data/fire.wav";
// Footsteps on grass: four takes, two for each foot.
constexpr const char* kStepSounds[] = {"data/step1.wav", "data/step2.wav", "data/step3.wav",
                                       "data/step4.wav"};
constexpr const char* kVumoDeathSound = "data/vumo_death.wav";
constexpr const char* kHeadShotSound = "data/head_shot.wav"; // laid over the death cry
constexpr const char* kGroundHitSound = "data/ground_hit.wav";
// Heard at the ears when a shot kills, wherever the Vumo fell; a head shot's rings higher.
constexpr const char* kKillConfirmSound = "data/confirm_kill.wav";
constexpr const char* kHeadShotConfirmSound = "data/confirm_head.wav";
constexpr const char* kForestSound = "data/forest.wav"; // a seamless loop
constexpr const char* kMusic = "./data/music.ogg";
constexpr const char* kTitle = "data/title.png";
constexpr const char* kPlayButton = "data/play.png";
constexpr const char* kExitButton = "data/exit.png";
constexpr const char* kOptionsButton = "data/options.png";
// A button's face without its word, for the words of the player's language.
constexpr const char* kBlankButton = "data/button.png";
// The TrueType faces the interface's text and the buttons' words are drawn
// from (Debian's fonts-dejavu-core), at the interface's size.
constexpr const char* kSansFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSansBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kFont = "data/fontlucida.png";
// The same face at other sizes, for the interface drawn larger or smaller than
// at 1024x768: each with the interface scale it is drawn at (kFont's is 1).
struct ScaledFont
{
    const char* file;
    int pixelSize; // kFont's is 14
    float scale;
};
constexpr ScaledFont kScaledFonts[] = {
    {"data/font10.png", 10, 0.7f},  {"data/font18.png", 18, 1.25f}, {"data/font21.png", 21, 1.5f},
    {"data/font25.png", 25, 1.75f}, {"data/font28.png", 28, 2.0f},  {"data/font35.png", 35, 2.5f},
    {"data/font42.png", 42, 3.0f},
};

//! The part of a path after its last '/': the name of the file within its folder.
constexpr const char* fileName(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/')
            name = c + 1;
    return name;
}
} // namespace asset
