#pragma once
// The person behind the camera: looking, walking, the gun and the statistics
// of the current game.
#include "audio/footsteps.h"
#include "files/score_table.h"
#include "input/step_input.h"

#include <irrlicht.h>

class Player
{
public:
    //! The player's body round the eye, along the ground: what stops at a trunk.
    static constexpr float kBodyRadius = 0.5f;

    explicit Player(irr::scene::ICameraSceneNode* camera);
    ~Player() {} // the gun node belongs to the scene

    void reset();
    void hide();
    // The game played for the seconds given, as the high-score table enters
    // it: Escape's end, and a run that lost its window system, both enter it.
    HighScore entry(float played) const;
    // One step of the world's clock with the player's input for it.
    void update(const StepInput& in, float dt);
    // Adds points times the whole part of the multiplier and shows what was
    // won, with the label, by the crosshair; returns the points added.
    int addScore(int points, const wchar_t* label, bool headShot = false);
    void fire();
    void hitGround(const irr::core::vector3df& point);

    // Points for a kill: a long shot, then a head shot, then any other kill.
    static int shotPoints(float distance, float hitHeight, float feetHeight);
    // What earned those points, as the crosshair says it ("Long shot").
    static const wchar_t* shotLabel(float distance, float hitHeight, float feetHeight);
    // The shot met the Vumo above its shoulders.
    static bool headShot(float hitHeight, float feetHeight);

    irr::scene::ICameraSceneNode* camera;
    irr::scene::IMeshSceneNode* gun; // null when the gun mesh is missing
    irr::core::vector3df rotation;   // degrees: x pitch (down positive), y yaw
    float aim;
    irr::core::vector3df hipPosition;
    irr::core::vector3df aimPosition;
    float speed;
    float kick;
    float cooldown;
    int shots;
    int hits;
    float multiplier;
    // The last four fields have the order and types of Game::HighScore.
    int kills;
    int score;
    float time; // stays 0: entry fills in the time played
    float accuracy;
    Footsteps footsteps; // sounded by the walking in update
};
