#pragma once
// The asset generators. Each writes its files into the data folder, the same
// bytes on every run, and returns false (after printing one line) on failure.
#include "asset_context.h"

// Terrain and world images.
bool generateTerrain(const AssetContext& ctx);         // terrain.bmp
bool generateTerrainTextures(const AssetContext& ctx); // terrain-tex.jpg, terrain-detail.jpg
bool generateSky(const AssetContext& ctx);             // sky_bk/ft/rt/lt/dn/up.png
bool generateWater(const AssetContext& ctx);           // water.png
bool generateParticle(const AssetContext& ctx);        // particle.png

// Menu and text.
bool generateFont(const AssetContext& ctx);            // fontlucida.png, font<size>.png
bool generateMenuImages(const AssetContext& ctx);      // title.png, play.png, exit.png, options.png

// Meshes.
bool generateGun(const AssetContext& ctx);             // coach_gun.x
bool generateVumo(const AssetContext& ctx);            // vumo.x, vumo_low.x
bool generateVumoImpostor(const AssetContext& ctx);    // vumo_far.png (reads vumo_low.x, vumo.png)

// Sounds.
bool generateFireSound(const AssetContext& ctx);       // fire.wav
bool generateMusic(const AssetContext& ctx);           // music.ogg
bool generateFootsteps(const AssetContext& ctx);       // step1.wav ... step4.wav
bool generateHitSounds(const AssetContext& ctx);       // vumo_death.wav, head_shot.wav, ground_hit.wav
bool generateForestSound(const AssetContext& ctx);     // forest.wav
bool generateConfirmSounds(const AssetContext& ctx);   // confirm_kill.wav, confirm_head.wav

// Forest images (the impostor reads data/pine.xml).
bool generatePineTextures(const AssetContext& ctx);    // pinebark.png, pineleaf.png
bool generatePineImpostor(const AssetContext& ctx);    // pinebill.png

// The desktop icon, for installing rather than for the game itself.
bool generateIcons(const AssetContext& ctx);           // icon-16.png ... icon-256.png
