#include "CForestCellSceneNode.h"

#include "BoxCulling.h"
#include "CNearFirstSceneNode.h"
#include "CTreeSceneNode.h"

namespace irr
{
namespace scene
{

namespace
{
//! One cell's quads must be reachable by 16-bit indices, four corners a tree.
const u32 MaxBatchedTrees = 65536 / 4;
}

CForestCellSceneNode::CForestCellSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id)
	: ISceneNode(parent, mgr, id), ImpostorDistance(0.0f), Batchable(false), Settled(false),
	BatchAimed(false), BatchEye(0.0f, 0.0f, 0.0f), DrawsBatch(false), TreesFollowCamera(true),
	DrawQueue(0)
{
	#ifdef _DEBUG
	setDebugName("CForestCellSceneNode");
	#endif
	// The cell tests its box against the view itself, before its trees are visited.
	setAutomaticCulling(EAC_OFF);
	// Re-aimed only after the camera moved far: the driver keeps it between re-aims.
	Batch.setHardwareMappingHint(EHM_STATIC);
}

CForestCellSceneNode::~CForestCellSceneNode()
{
	SceneManager->getVideoDriver()->removeHardwareBuffer(&Batch);
}

void CForestCellSceneNode::addChild(ISceneNode* child)
{
	ISceneNode::addChild(child);
	Settled = false;
}

bool CForestCellSceneNode::removeChild(ISceneNode* child)
{
	const bool removed = ISceneNode::removeChild(child);
	if (removed)
		Settled = false;
	return removed;
}

void CForestCellSceneNode::removeAll()
{
	ISceneNode::removeAll();
	Settled = false;
}

void CForestCellSceneNode::OnAnimate(u32 timeMs)
{
	// Static trees: their transforms, once worked out, hold until the cell changes.
	if (!IsVisible || Settled)
		return;
	ISceneNode::OnAnimate(timeMs);
	settle();
}

void CForestCellSceneNode::settle()
{
	Trees.set_used(0);
	Box.reset(getAbsolutePosition());
	ImpostorDistance = 0.0f;
	Batchable = true;
	bool first = true;
	for (ISceneNodeList::Iterator it = Children.begin(); it != Children.end(); ++it)
	{
		ISceneNode* child = *it;
		const bool isTree = child->getType() == ESNT_TREE;
		CTreeSceneNode* tree = isTree ? static_cast<CTreeSceneNode*>(child) : 0;
		const core::aabbox3d<f32> reach = isTree ? tree->getReachBounds() : child->getTransformedBoundingBox();
		if (first)
			Box.reset(reach);
		else
			Box.addInternalBox(reach);
		first = false;
		if (!isTree)
		{
			Batchable = false;
			continue;
		}
		ImpostorDistance = core::max_(ImpostorDistance, tree->getImpostorDistance());
		if (Trees.empty())
			Centres.reset(tree->getWorldCentre());
		else
			Centres.addInternalPoint(tree->getWorldCentre());
		// One buffer has one material: every tree must draw its impostor with the same.
		if (!tree->getImpostorMaterial().getTexture(0) ||
			(!Trees.empty() && tree->getImpostorMaterial() != Trees[0]->getImpostorMaterial()))
			Batchable = false;
		Trees.push_back(tree);
	}
	Batchable = Batchable && !Trees.empty() && Trees.size() <= MaxBatchedTrees;
	buildBatch();
	TreesFollowCamera = false;
	for (u32 i = 0; i < Trees.size(); ++i)
		TreesFollowCamera = TreesFollowCamera || Trees[i]->hasDetail();
	Settled = true;
}

void CForestCellSceneNode::buildBatch()
{
	SceneManager->getVideoDriver()->removeHardwareBuffer(&Batch);
	Batch.Vertices.set_used(0);
	Batch.Indices.set_used(0);
	BatchAimed = false;
	if (!Batchable)
		return;

	Material = Trees[0]->getImpostorMaterial();
	Batch.Vertices.reallocate(4 * Trees.size());
	Batch.Indices.reallocate(6 * Trees.size());
	for (u32 i = 0; i < Trees.size(); ++i)
	{
		// Each tree's own quad, corners and order, placed one after another.
		const CMeshBuffer<video::S3DVertex>& quad = Trees[i]->getImpostorMeshBuffer();
		const u16 base = static_cast<u16>(Batch.Vertices.size());
		for (u32 k = 0; k < quad.Vertices.size(); ++k)
			Batch.Vertices.push_back(quad.Vertices[k]);
		for (u32 k = 0; k < quad.Indices.size(); ++k)
			Batch.Indices.push_back(static_cast<u16>(base + quad.Indices[k]));
	}
	Batch.setDirty(EBT_VERTEX_AND_INDEX);
}

void CForestCellSceneNode::aimBatch(const core::vector3df& eye)
{
	video::S3DVertex* corners = Batch.Vertices.pointer();
	for (u32 i = 0; i < Trees.size(); ++i)
	{
		video::S3DVertex* quad = corners + 4 * i;
		if (Trees[i]->isVisible())
			Trees[i]->aimImpostor(eye, quad);
		else
			for (u32 k = 0; k < 4; ++k)
				quad[k].Pos = Trees[i]->getAbsolutePosition(); // a hidden tree leaves no quad
	}
	Batch.setDirty(EBT_VERTEX);
	BatchEye = eye;
	BatchAimed = true;
}

bool CForestCellSceneNode::outsideView(const ICameraSceneNode* camera) const
{
	return boxOutsideFrustum(*camera->getViewFrustum(), Box);
}

f64 CForestCellSceneNode::distanceSQ(const core::vector3df& eye) const
{
	// In double precision as each tree measures itself, so that no tree nearer than
	// its impostor distance is ever taken for a far one.
	const core::vector3df nearest = nearestPointInBox(Centres, eye);
	const core::vector3d<f64> d(static_cast<f64>(eye.X) - nearest.X,
		static_cast<f64>(eye.Y) - nearest.Y, static_cast<f64>(eye.Z) - nearest.Z);
	return d.getLengthSQ();
}

void CForestCellSceneNode::followCamera(const core::vector3df& eye)
{
	// Trees that grew detail while the cell was near let it go once the camera is away;
	// none grows what is not drawn.
	bool held = false;
	for (u32 i = 0; i < Trees.size(); ++i)
	{
		Trees[i]->followCamera(eye, false);
		held = held || Trees[i]->hasDetail();
	}
	TreesFollowCamera = held;
}

void CForestCellSceneNode::OnRegisterSceneNode()
{
	DrawsBatch = false;
	if (!IsVisible)
		return;
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!camera || !Settled)
	{
		ISceneNode::OnRegisterSceneNode();
		return;
	}
	const core::vector3df eye = camera->getAbsolutePosition();
	if (outsideView(camera))
	{
		// Unseen trees still measure the camera while they hold detail, so that
		// they let it go when it leaves, and the detail cache takes the detail of
		// the truly farthest tree, never of one drawn in this frame.
		if (TreesFollowCamera)
			followCamera(eye);
		return;
	}

	// Beyond the largest impostor distance from the box of the trees' centres, every
	// tree draws only its impostor.
	const f64 impostorDistance = ImpostorDistance;
	if (Batchable && distanceSQ(eye) > impostorDistance * impostorDistance)
	{
		if (TreesFollowCamera)
			followCamera(eye);
		DrawsBatch = true;
		registerNearFirst(this, SceneManager, DrawQueue, Box);
		return;
	}
	TreesFollowCamera = true;
	ISceneNode::OnRegisterSceneNode();
}

void CForestCellSceneNode::render()
{
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!DrawsBatch || !camera)
		return;
	const core::vector3df eye = camera->getAbsolutePosition();
	if (!BatchAimed || CTreeSceneNode::impostorAimStale(BatchEye, eye, distanceSQ(eye)))
		aimBatch(eye);

	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
	driver->setMaterial(Material);
	driver->drawMeshBuffer(&Batch);
}

} // end namespace scene
} // end namespace irr
