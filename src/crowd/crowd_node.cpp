/*
 * Sorts the living Vumos in view by squared distance from the camera into detailed models, low
 * models and impostors. Models are drawn as the loop meets them, while impostors are only listed
 * and drawn together once it ends. The pose meshes are borrowed from the manager, so drawing a
 * model only sets its place and submits shared buffers.
 */
#include "crowd_node.h"

#include "crowd/vumo_poses.h"
#include "manager.h"
#include "vumo.h"
#include "world/ground.h"
#include "world/node_ids.h"
#include "world/world.h"

using namespace irr;

namespace
{
const float kHighDetailRangeSQ = 100.0f; // 10 units: the detailed model
// A sphere round the Vumo's middle that holds it in every pose.
const float kMiddleHeight = 1.0f;
// With its centre 1 above the feet, the sphere spans from 0.3 below them to 2.3 above.
const float kBodyRadius = 1.3f;

// Whether a sphere is at least partly inside the view: it lies in front of no
// plane (the engine's frustum planes face outwards).
bool inView(const scene::SViewFrustum& frustum, const core::vector3df& centre, float radius)
{
    for (int i = 0; i < scene::SViewFrustum::VF_PLANE_COUNT; ++i)
        if (frustum.planes[i].getDistanceTo(centre) > radius)
            return false;
    // A sphere just outside a corner of the view can pass every plane; that costs a needless draw
    // but never hides a visible Vumo.
    return true;
}
} // namespace

CrowdNode::CrowdNode(scene::ISceneNode* parent, scene::ISceneManager* smgr, VumoManager& crowd,
                     const World& world)
    : scene::ISceneNode(parent, smgr, kVumoNodeId), crowd(crowd), world(world),
      impostors(smgr->getVideoDriver()),
      box(0.0f, -100.0f, 0.0f, ground::kSize, 200.0f, ground::kSize)
{
    // The node culls its Vumos itself; the scene manager always asks it.
    setAutomaticCulling(scene::EAC_OFF);
}

void CrowdNode::OnRegisterSceneNode()
{
    if (IsVisible)
        SceneManager->registerNodeForRendering(this, scene::ESNRP_SOLID);
    // The base class registers the children, so it is called whether or not this node is visible.
    ISceneNode::OnRegisterSceneNode();
}

void CrowdNode::render()
{
    // Cleared before the camera check, so a frame without a camera reports zeros rather than the
    // previous counts.
    lastCounts = Counts();
    const scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!camera)
        return;
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    const scene::SViewFrustum& frustum = *camera->getViewFrustum();
    const core::vector3df eye = camera->getAbsolutePosition();
    const float reach = world.detail().crowdModelRange;
    const float reachSQ = reach * reach;
    impostors.begin();
    for (const Vumo* vumo : crowd.vumos())
    {
        if (vumo->health <= 0.0f)
            continue;
        const core::vector3df middle = vumo->position + core::vector3df(0.0f, kMiddleHeight, 0.0f);
        if (!inView(frustum, middle, kBodyRadius))
            continue;
        const float distanceSQ = eye.getDistanceFromSQ(vumo->position);
        // The reach is tested before the detailed range and so overrides it: with a reach of 8, a
        // Vumo 9 units away (81 > 64) becomes an impostor although 81 is within 100.
        if (distanceSQ > reachSQ)
        {
            impostors.add(vumo->position, vumo->rotation.Y, vumo->frame());
            ++lastCounts.far;
            continue;
        }
        const bool high = distanceSQ <= kHighDetailRangeSQ;
        drawModel(driver, *vumo, high ? VumoPoses::High : VumoPoses::Low);
        ++(high ? lastCounts.high : lastCounts.low);
    }
    if (impostors.count() > 0)
        impostors.draw(driver, *camera);
}

void CrowdNode::drawModel(video::IVideoDriver* driver, const Vumo& vumo, int model)
{
    VumoPoses* poses = crowd.poses();
    const scene::SMesh* mesh =
        poses ? poses->pose(static_cast<VumoPoses::Model>(model),
                            VumoPose::of(vumo.frame(), vumo.blendFrom(), vumo.blendWeight()))
              : nullptr;
    // Without poses or without this model's mesh, the Vumo is skipped.
    if (!mesh)
        return;
    core::matrix4 place;
    place.setRotationDegrees(vumo.rotation);
    place.setTranslation(vumo.position);
    driver->setTransform(video::ETS_WORLD, place);
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
    {
        scene::IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        driver->setMaterial(buffer->getMaterial());
        driver->drawMeshBuffer(buffer);
    }
}
