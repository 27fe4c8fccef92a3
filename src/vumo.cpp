#include "vumo.h"

#include "crowd_space.h"
#include "files/asset_files.h"
#include "files/mesh_guard.h"
#include "world/ground.h"
#include "world/node_ids.h"
#include "world/random.h"
#include "world/start_spot.h"
#include "world/world.h"

#include <cmath>

using namespace irr;

namespace
{
const char* const kModelFiles[2] = {asset::kVumoMesh, asset::kVumoLowMesh};
// The holder of a Vumo's models is plain scenery to everything that looks at ids.
const s32 kHolderId = kSceneryNodeId;
const float kVumoHalfHeight = 1.0f;
const float kVumoRadius = 2.0f;          // the model's bounding sphere, with room
const float kAlwaysAnimatedSQ = 400.0f;  // 20 units: a quick turn shows them at once
const float kTurnMargin = 0.26f;         // radians, some 15 degrees
const float kFramesPerSecond = 30.0f;
const float kBlendTime = 0.2f;
const s32 kWalkFirst = 1;
const s32 kWalkLast = 21;
const float kHighDetailRangeSQ = 100.0f; // 10 units
const float kWalkSpeed = 5.0f;
const float kArriveRangeSQ = 1.0f;
// Units a second, per second: a Vumo dropped on its row lands within a second.
const float kGravity = 40.0f;
const float kMaxWanderWait = 8.0f;
const float kFullHealth = 100.0f;
// Ground a Vumo may stand on: above the water's waves, so no clone walks out of
// sight under the surface.
const float kDryGround = ground::kWaterLevel + 0.25f;
// Draws of a wander target before a Vumo gives up and stays put; the real
// terrain is mostly dry, a terrain under water has nowhere to go.
const int kWanderTries = 100;
// How far a Vumo walks towards one target at most: the longest wait between
// two decisions at walking speed. A target is taken only if the ground is dry
// all that way.
const float kWanderReach = kMaxWanderWait * kWalkSpeed;
// Spacing of the points on a way that are tested for water: finer than the
// narrowest spit of water in the height map's two-unit cells, so that a long
// step (a slow frame) is not taken across a lake.
const float kShoreProbe = 0.5f;
// One step of the last digit above core::DEGTORAD: the crowd's paths are made
// with this factor, so it stays.
const float kDegToRad = 0.017453294f;

// Far Vumos move their skeleton less often: the seconds of game time between
// two skeleton updates for a squared camera distance (once every 2 to 17
// sixtieths of a second; the nearest at every step).
float jointInterval(float distanceSQ)
{
    if (distanceSQ > 100000.0f)
        return 17.0f / 60.0f;
    if (distanceSQ > 50000.0f)
        return 9.0f / 60.0f;
    if (distanceSQ > 10000.0f)
        return 5.0f / 60.0f;
    if (distanceSQ > 5000.0f)
        return 3.0f / 60.0f;
    if (distanceSQ > 1000.0f)
        return 2.0f / 60.0f;
    return 0.0f;
}

// One correction into [-pi, pi]; headings never drift further than one turn.
float wrapOnce(float angle)
{
    if (angle > core::PI)
        return angle - 2.0f * core::PI;
    if (angle < -core::PI)
        return angle + 2.0f * core::PI;
    return angle;
}

// Holds a Vumo's shown model (its hidden one leaves the graph, see showModel).
// The engine skins an animated model in every frame's OnAnimate, seen or not,
// and most of a large crowd stands outside the view: the holder lets its model
// animate only when the camera might see it, and otherwise keeps only its
// place current, for the shot ray. What the camera sees is still animated and
// drawn in full; a model coming into view picks up its clip where the time
// has taken it.
class VumoHolder : public scene::ISceneNode
{
public:
    VumoHolder(scene::ISceneNode* parent, scene::ISceneManager* smgr)
        : scene::ISceneNode(parent, smgr, kHolderId)
    {
    }

    void OnAnimate(u32 timeMs) override
    {
        if (!IsVisible)
            return;
        updateAbsolutePosition();
        for (scene::ISceneNode* model : Children)
        {
            if (mightBeSeen(model->getPosition()))
                model->OnAnimate(timeMs);
            else
                model->updateAbsolutePosition();
        }
    }

    void render() override {}
    const core::aabbox3df& getBoundingBox() const override { return Box; }

private:
    // Whether a Vumo standing at the point may show in the next frame: inside
    // the cone round the view's diagonal, widened by its size and by a margin
    // for the camera's turn before the frame is drawn; and always when near.
    bool mightBeSeen(const core::vector3df& feet) const
    {
        const scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
        if (!camera)
            return true;
        const core::vector3df eye = camera->getAbsolutePosition();
        const core::vector3df toVumo = feet + core::vector3df(0.0f, kVumoHalfHeight, 0.0f) - eye;
        const float distanceSQ = toVumo.getLengthSQ();
        if (distanceSQ < kAlwaysAnimatedSQ)
            return true;
        core::vector3df look = camera->getTarget() - eye;
        if (core::iszero(look.getLengthSQ()))
            return true;
        look.normalize();
        const float distance = std::sqrt(distanceSQ);
        const float aspect = camera->getAspectRatio();
        const float halfDiagonal =
            std::atan(std::tan(camera->getFOV() * 0.5f) * std::sqrt(1.0f + aspect * aspect));
        const float allowed = halfDiagonal + std::asin(std::fmin(1.0f, kVumoRadius / distance)) +
                              kTurnMargin;
        return allowed >= core::PI || look.dotProduct(toVumo) >= distance * std::cos(allowed);
    }

    core::aabbox3df Box; // the holder itself is never drawn
};

bool dry(const World& world, float x, float z)
{
    return world.groundHeight(x, z) > kDryGround;
}

// Whether the straight way across the ground from one point to another stays
// out of the water; the starting point is where the Vumo already stands.
bool dryWay(const World& world, const core::vector3df& from, const core::vector3df& to)
{
    const core::vector2df start(from.X, from.Z);
    const core::vector2df way = core::vector2df(to.X, to.Z) - start;
    const int probes = static_cast<int>(std::ceil(way.getLength() / kShoreProbe));
    for (int i = 1; i <= probes; ++i)
    {
        const core::vector2df at = start + way * (static_cast<float>(i) / static_cast<float>(probes));
        if (!dry(world, at.X, at.Y))
            return false;
    }
    return true;
}

// A random point of dry land that the Vumo at from can walk towards over dry
// ground for as long as it will (x drawn before z); false when none of the
// tries found one. A lake in the way would stop it at the shore.
bool drawDryPoint(const World& world, const core::vector3df& from, core::vector3df& point)
{
    for (int i = 0; i < kWanderTries; ++i)
    {
        const float x = static_cast<float>(gameRand()) * ground::kSize * (1.0f / kRandomMax);
        const float z = static_cast<float>(gameRand()) * ground::kSize * (1.0f / kRandomMax);
        if (!dry(world, x, z))
            continue;
        core::vector3df way(x - from.X, 0.0f, z - from.Z);
        if (way.getLengthSQ() > kWanderReach * kWanderReach)
            way.setLength(kWanderReach);
        if (dryWay(world, from, from + way))
        {
            point.set(x, 0.0f, z);
            return true;
        }
    }
    return false;
}

// A step from `from` to `to` walks into the player in play: it ends within
// personal space, nearer than it began. A step away is always allowed, so that a
// player who walks up to a Vumo never pins it.
bool comesAtPlayer(const World& world, const core::vector3df& from, const core::vector3df& to)
{
    if (!world.inPlay())
        return false; // nobody stands under the menu's camera
    const core::vector3df eye = world.camera()->getPosition();
    const core::vector2df player(eye.X, eye.Z);
    const float before = player.getDistanceFromSQ(core::vector2df(from.X, from.Z));
    const float after = player.getDistanceFromSQ(core::vector2df(to.X, to.Z));
    return after < kPersonalSpace * kPersonalSpace && after < before;
}

void emitRedBursts(World& world, const core::vector3df& at, int count)
{
    for (int i = 0; i < count; ++i)
    {
        world.emitBurst(at, video::SColorf(1.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.01f, 0.0f),
                        0.05f, 0.2f, 0.3f);
    }
}
} // namespace

Vumo::Vumo(World& world, scene::ISceneNode* parent)
    : world(world), lod(1), models{nullptr, nullptr}, holder(nullptr), highMesh(nullptr), jointTime(0.0f),
      chaseTarget(nullptr),
      health(0.0f), wanderTarget(0, 0, 0), fallSpeed(0.0f), wanderTime(0.0f), position(0, 0, 0),
      rotation(0, 0, 0), animation(Idle)
{
    scene::ISceneManager* smgr = world.sceneManager();
    // The engine finds a child to remove by walking its parent's list, so a
    // model shown and hidden under the scene root cost a walk past the whole
    // crowd (and the forest) each time: a crowd of ten thousand took minutes
    // to build. Under a holder of its own that list has at most two entries.
    holder = new VumoHolder(parent ? parent : smgr->getRootSceneNode(), smgr);
    holder->drop(); // its parent keeps it
    // A missing mesh leaves the model null; the game refuses to start without
    // the meshes, so this only guards tools and tests.
    scene::IAnimatedMesh* meshes[2] = {loadCheckedMesh(smgr, kModelFiles[0]),
                                       loadCheckedMesh(smgr, kModelFiles[1])};
    for (int i = 0; i < 2; ++i)
    {
        if (!meshes[i])
            continue;
        // A node takes the skeleton and the skinned copy of its mesh with it,
        // and the detailed mesh has six times the vertices of the low one; most
        // of a large crowd never comes within ten units. So the high-detail
        // node starts on the low-detail mesh and takes its own when it is first
        // shown (setLod).
        const bool later = i == 0 && meshes[1];
        models[i] = smgr->addAnimatedMeshSceneNode(later ? meshes[1] : meshes[i], holder, kVumoNodeId,
                                                   core::vector3df(0, 0, 0),
                                                   core::vector3df(0, 0, 0),
                                                   core::vector3df(1, 1, 1));
        if (later)
        {
            highMesh = meshes[0];
            highMesh->grab(); // a test may empty the mesh cache before it is needed
        }
        showModel(i, false);
    }
}

Vumo::~Vumo()
{
    for (scene::IAnimatedMeshSceneNode* model : models)
    {
        if (model && !model->getParent())
            model->drop(); // out of the scene: ours alone
    }
    holder->remove(); // and with it the shown model
    if (highMesh)
        highMesh->drop();
}

const core::aabbox3df& Vumo::hitBox()
{
    // Measured on the meshes the asset tool makes (test_vumo checks it still
    // holds them); one fixed box, since the models' own boxes follow the
    // engine's clock of the picture.
    static const core::aabbox3df box(-0.46f, -0.02f, -0.61f, 0.46f, 2.02f, 0.58f);
    return box;
}

// What spawn sets on a model: 30 frames a second, the idle frame, and a blend
// between clips, with which the engine moves the skeleton only in animateJoints.
void Vumo::prepareModel(int index)
{
    scene::IAnimatedMeshSceneNode* model = models[index];
    if (!model || (index == 0 && highMesh))
        return; // prepared when it takes its own mesh
    model->setAnimationSpeed(kFramesPerSecond);
    model->setFrameLoop(0, 0);
    model->setTransitionTime(kBlendTime);
}

void Vumo::takeHighDetailMesh()
{
    if (!highMesh || !models[0])
        return;
    models[0]->setMesh(highMesh);
    highMesh->drop();
    highMesh = nullptr;
    prepareModel(0);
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
    if (shown && !model->getParent())
    {
        holder->addChild(model);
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
        prepareModel(i);
        showModel(i, i == lod);
        model->setPosition(position);
    }
    chaseTarget = nullptr;
    wanderTime = 0.0f;
    health = kFullHealth;
    animation = Idle;
}

float Vumo::farthestStep(float dt)
{
    return kWalkSpeed * dt;
}

void Vumo::update(float dt, const CrowdSpace* crowd)
{
    if (dt > 1.0f || dt <= 0.0f)
        return;
    if (health <= 0.0f)
        return;
    const float distanceSQ = position.getDistanceFromSQ(world.camera()->getPosition());
    setLod(distanceSQ > kHighDetailRangeSQ ? 1 : 0);

    if (!chaseTarget)
        updateIdle(dt);

    wanderTarget.Y = position.Y;
    if (position.getDistanceFromSQ(wanderTarget) > kArriveRangeSQ)
    {
        setAnimation(Walk, false);
        const core::vector3df from = position;
        const bool facing = move(wanderTarget, dt, kWalkSpeed);
        // Water or another Vumo ahead: the Vumo turns on the spot towards its
        // target, whose way was dry when it chose it. Facing it and still held
        // up, it chooses again at once rather than wait at the shore (which
        // once left the whole crowd in a row along the lake, facing the water).
        if (!dryWay(world, from, position) || (crowd && crowd->crowds(*this, from, position)))
        {
            position.X = from.X;
            position.Z = from.Z;
            if (facing)
            {
                wanderTarget = position;
                wanderTime = 0.0f;
            }
        }
        if (comesAtPlayer(world, from, position))
        {
            position.X = from.X;
            position.Z = from.Z;
            wanderTarget = position;
        }
    }
    else
    {
        setAnimation(Idle, false);
    }

    const float ground = world.groundHeight(position.X, position.Z);
    if (position.Y > ground)
        fallSpeed -= kGravity * dt;
    else
        fallSpeed = 0.0f;
    position.Y = std::fmax(ground, position.Y + fallSpeed * dt);

    // Only the picture: what a shot hits does not depend on the skeleton.
    scene::IAnimatedMeshSceneNode* model = models[lod];
    jointTime += dt;
    // A lower detail level counts a Vumo farther away than it is.
    const float reach = world.detail().crowdReach;
    if (jointTime >= jointInterval(distanceSQ * reach * reach))
    {
        if (model)
            model->animateJoints(true);
        jointTime = 0.0f;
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
    if (choice % 5 == 0 || !drawDryPoint(world, position, wanderTarget))
        wanderTarget = position;
    wanderTime = static_cast<float>(gameRand()) * kMaxWanderWait / kRandomMax;
}

bool Vumo::move(const core::vector3df& target, float dt, float speed)
{
    const float desired = wrapOnce(std::atan2(target.X - position.X, target.Z - position.Z));
    const float current = wrapOnce(rotation.Y * kDegToRad);
    float step = desired <= current ? -dt : dt;
    const float gap = std::fabs(current - desired);
    if (gap > core::PI)
        step = -step; // the shorter way round
    const float heading = gap <= std::fabs(step) ? desired : current + step;
    rotation.Y = heading * core::RADTODEG;
    position.X += std::sin(heading) * dt * speed;
    position.Z += std::cos(heading) * dt * speed;
    return heading == desired;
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
    if (lod == 0)
        takeHighDetailMesh();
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
    emitRedBursts(world, point, 4);
    die();
    return true;
}

void Vumo::die()
{
    health = 0.0f;
    showModel(0, false);
    showModel(1, false);
    emitRedBursts(world, position + core::vector3df(0.0f, 1.0f, 0.0f), 16);
}
