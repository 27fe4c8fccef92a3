#include "vumo.h"

#include "game.h"
#include "mesh_guard.h"
#include "random.h"

#include <cmath>

using namespace irr;

namespace
{
const char* const kModelFiles[2] = {"data/vumo.x", "data/vumo_low.x"};
const s32 kVumoId = 4; // the id the shot ray picks
const float kFramesPerSecond = 30.0f;
const float kBlendTime = 0.2f;
const s32 kWalkFirst = 1;
const s32 kWalkLast = 21;
const float kHighDetailRangeSQ = 100.0f; // 10 units
const float kWalkSpeed = 5.0f;
const float kArriveRangeSQ = 1.0f;
const float kGravity = 9.81f; // units per update, per update
const float kTerrainSize = 1024.0f;
const float kMaxWanderWait = 8.0f;
const float kFullHealth = 100.0f;
const float kPi = 3.14159265358979f;
const float kDegToRad = 0.017453294f;
const float kRadToDeg = 57.295776f;

// Far Vumos move their skeleton less often: updates skipped between two
// skeleton updates for a squared camera distance.
int jointInterval(float distanceSQ)
{
    if (distanceSQ > 100000.0f)
        return 16;
    if (distanceSQ > 50000.0f)
        return 8;
    if (distanceSQ > 10000.0f)
        return 4;
    if (distanceSQ > 5000.0f)
        return 2;
    if (distanceSQ > 1000.0f)
        return 1;
    return 0;
}

// One correction into [-pi, pi]; headings never drift further than one turn.
float wrapOnce(float angle)
{
    if (angle > kPi)
        return angle - 2.0f * kPi;
    if (angle < -kPi)
        return angle + 2.0f * kPi;
    return angle;
}

void emitRedBursts(const core::vector3df& at, int count)
{
    Game* game = Game::instance;
    if (!game || !game->bursts)
        return;
    for (int i = 0; i < count; ++i)
    {
        game->emitBurst(at, video::SColorf(1.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.01f, 0.0f),
                        0.05f, 0.2f, 0.3f);
    }
}
} // namespace

Vumo::Vumo()
    : lod(1), models{nullptr, nullptr}, jointCounter(0), chaseTarget(nullptr), health(0.0f),
      wanderTarget(0, 0, 0), fallSpeed(0.0f), wanderTime(0.0f), position(0, 0, 0),
      rotation(0, 0, 0), animation(Idle)
{
    scene::ISceneManager* smgr = Game::instance->smgr;
    for (int i = 0; i < 2; ++i)
    {
        // A missing mesh leaves the model null; the game refuses to start
        // without the meshes, so this only guards tools and tests.
        scene::IAnimatedMesh* mesh = loadCheckedMesh(smgr, kModelFiles[i]);
        if (!mesh)
            continue;
        models[i] = smgr->addAnimatedMeshSceneNode(mesh, smgr->getRootSceneNode(), kVumoId,
                                                   core::vector3df(0, 0, 0),
                                                   core::vector3df(0, 0, 0),
                                                   core::vector3df(1, 1, 1));
        showModel(i, false);
    }
}

Vumo::~Vumo()
{
    for (scene::IAnimatedMeshSceneNode* model : models)
    {
        if (!model)
            continue;
        if (model->getParent())
            model->remove();
        else
            model->drop(); // out of the scene: ours alone
    }
}

// The engine skins the mesh of every animated node in the scene graph once a
// frame, shown or hidden; with both models of a hundred Vumos that was most of
// the crowd's cost. A hidden model therefore leaves the graph (the Vumo keeps
// it alive) and comes back when it is shown.
void Vumo::showModel(int index, bool shown)
{
    scene::IAnimatedMeshSceneNode* model = models[index];
    if (!model)
        return;
    model->setVisible(shown);
    scene::ISceneNode* root = Game::instance->smgr->getRootSceneNode();
    if (shown && !model->getParent())
    {
        root->addChild(model);
        model->drop(); // the graph holds it again
    }
    else if (!shown && model->getParent())
    {
        model->grab();
        model->remove();
    }
}

void Vumo::spawn(const core::vector3df& at, int)
{
    position = at;
    for (int i = 0; i < 2; ++i)
    {
        scene::IAnimatedMeshSceneNode* model = models[i];
        if (!model)
            continue;
        model->setAnimationSpeed(kFramesPerSecond);
        model->setFrameLoop(0, 0);
        // With a blend time the engine moves the skeleton only in animateJoints.
        model->setTransitionTime(kBlendTime);
        showModel(i, i == lod);
        model->setPosition(position);
    }
    chaseTarget = nullptr;
    wanderTime = 0.0f;
    health = kFullHealth;
    animation = Idle;
}

void Vumo::update(float dt)
{
    if (dt > 1.0f || dt <= 0.0f)
        return;
    if (health <= 0.0f)
        return;
    Game* game = Game::instance;
    const float distanceSQ = position.getDistanceFromSQ(game->camera->getPosition());
    setLod(distanceSQ > kHighDetailRangeSQ ? 1 : 0);

    if (!chaseTarget)
        updateIdle(dt);

    wanderTarget.Y = position.Y;
    if (position.getDistanceFromSQ(wanderTarget) > kArriveRangeSQ)
    {
        setAnimation(Walk, false);
        move(wanderTarget, dt, kWalkSpeed);
    }
    else
    {
        setAnimation(Idle, false);
    }

    // Falling is per update, not per second.
    const float ground = game->groundHeight(position.X, position.Z);
    if (position.Y > ground)
        fallSpeed -= kGravity;
    else
        fallSpeed = 0.0f;
    position.Y = std::fmax(ground, position.Y + fallSpeed);

    scene::IAnimatedMeshSceneNode* model = models[lod];
    ++jointCounter;
    if (jointCounter > jointInterval(distanceSQ))
    {
        if (model)
            model->animateJoints(true);
        jointCounter = 0;
    }
    if (model)
    {
        model->setPosition(position);
        model->setRotation(rotation);
    }
}

void Vumo::updateIdle(float dt)
{
    wanderTime -= dt;
    if (wanderTime > 0.0f)
        return;
    // The number and order of draws matter: the whole crowd shares one sequence.
    const int choice = gameRand();
    if (choice % 5 == 0)
    {
        wanderTarget = position;
    }
    else
    {
        const float x = static_cast<float>(gameRand()) * kTerrainSize * (1.0f / kRandomMax);
        const float z = static_cast<float>(gameRand()) * kTerrainSize * (1.0f / kRandomMax);
        wanderTarget = core::vector3df(x, 0.0f, z);
    }
    wanderTime = static_cast<float>(gameRand()) * kMaxWanderWait / kRandomMax;
}

void Vumo::move(const core::vector3df& target, float dt, float speed)
{
    const float desired = wrapOnce(std::atan2(target.X - position.X, target.Z - position.Z));
    const float current = wrapOnce(rotation.Y * kDegToRad);
    float step = desired <= current ? -dt : dt;
    const float gap = std::fabs(current - desired);
    if (gap > kPi)
        step = -step; // the shorter way round
    const float heading = gap <= std::fabs(step) ? desired : current + step;
    rotation.Y = heading * kRadToDeg;
    position.X += std::sin(heading) * dt * speed;
    position.Z += std::cos(heading) * dt * speed;
}

void Vumo::setAnimation(Animation clip, bool force)
{
    if (clip == animation && !force)
        return;
    scene::IAnimatedMeshSceneNode* model = models[lod];
    if (model)
    {
        if (clip == Idle)
            model->setFrameLoop(0, 0);
        else if (clip == Walk)
            model->setFrameLoop(kWalkFirst, kWalkLast);
    }
    animation = clip;
}

void Vumo::setLod(int level)
{
    if (level == lod)
        return;
    const int old = lod;
    lod = level;
    showModel(old, false);
    showModel(lod, true);
    setAnimation(animation, true);
    if (models[old] && models[lod])
        models[lod]->setCurrentFrame(models[old]->getFrameNr());
}

void Vumo::setTarget(const core::vector3df&)
{
}

bool Vumo::hit(const core::vector3df& point)
{
    emitRedBursts(point, 4);
    die();
    return true;
}

void Vumo::die()
{
    health = 0.0f;
    showModel(0, false);
    showModel(1, false);
    emitRedBursts(position + core::vector3df(0.0f, 1.0f, 0.0f), 16);
}
