#include "CTreeSceneNode.h"

#include "BoxCulling.h"
#include "CBillboardGroupSceneNode.h"
#include "CForestCellSceneNode.h"
#include "CNearFirstSceneNode.h"
#include "CTreeDetailCache.h"
#include "CTreeGenerator.h"

#include <cmath>

namespace irr
{
namespace scene
{

namespace
{

//! An impostor turns again once the eye moved this share of its distance (squared): it
//! then faces at most some 2.3 degrees away, which narrows it by under a thousandth.
const f64 ImpostorTurnShareSQ = 0.04 * 0.04;

//! Share of the box's horizontal diagonal that the impostor image spans, times 1/2.
const f32 ImpostorHalfWidthFactor = 0.71428573f * 0.5f;

const s32 HighLODSegments = 8;
const s32 LowLODSegments = 4;
const s32 LowLODCutoffLevel = 1;

//! Beyond the far range, the margin within which the meshes and leaves are grown ahead of
//! need (so nothing pops in), and the one beyond which they are let go again.
const f32 GrowMargin = 20.0f;
const f32 ReleaseMargin = 60.0f;

//! Squares a range in double precision, so it compares exactly with CameraDistanceSQ.
f64 squared(f32 range)
{
	return static_cast<f64>(range) * static_cast<f64>(range);
}
}

CTreeSceneNode::CTreeSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
	const core::vector3df& position, const core::vector3df& rotation,
	const core::vector3df& scale)
	: ISceneNode(parent, mgr, id, position, rotation, scale),
	MidRange(500.0f), FarRange(1300.0f), Radius(0.0f), LeafNode(0),
	HighLODMeshBuffer(0), LowLODMeshBuffer(0), CameraDistanceSQ(0.0),
	LastCamOffset(0.0f, 0.0f, 0.0f), ImpostorAimed(false), ImpostorTopWidth(1.0f), VertexCount(0),
	Generator(0), Seed(0), DetailCache(0), DrawQueue(0)
{
	#ifdef _DEBUG
	setDebugName("CTreeSceneNode");
	#endif

	BillboardMaterial.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
	BillboardMaterial.Lighting = false;
	LeafMaterial.Lighting = false; // as a new leaf group has it

	const core::vector3df origin(0.0f, 0.0f, 0.0f);
	const core::vector3df normal(0.0f, 1.0f, 0.0f);
	const video::SColor white(255, 255, 255, 255);
	BillboardMeshBuffer.Vertices.push_back(video::S3DVertex(origin, normal, white, core::vector2df(0.0f, 1.0f)));
	BillboardMeshBuffer.Vertices.push_back(video::S3DVertex(origin, normal, white, core::vector2df(0.0f, 0.0f)));
	BillboardMeshBuffer.Vertices.push_back(video::S3DVertex(origin, normal, white, core::vector2df(1.0f, 0.0f)));
	BillboardMeshBuffer.Vertices.push_back(video::S3DVertex(origin, normal, white, core::vector2df(1.0f, 1.0f)));

	const u16 indices[] = { 2, 1, 0, 0, 3, 2 };
	for (u32 i = 0; i < 6; ++i)
		BillboardMeshBuffer.Indices.push_back(indices[i]);
	// Re-aimed only after the camera moved far: the driver keeps it between re-aims.
	BillboardMeshBuffer.setHardwareMappingHint(EHM_STATIC);
}

CTreeSceneNode::~CTreeSceneNode()
{
	// The leaf group goes with the children list.
	releaseMeshes();
	if (Generator)
		Generator->drop();
	if (DetailCache)
	{
		DetailCache->forget(this);
		DetailCache->drop();
	}
	SceneManager->getVideoDriver()->removeHardwareBuffer(&BillboardMeshBuffer);
}

void CTreeSceneNode::setup(CTreeGenerator* generator, s32 seed, video::ITexture* billboardTexture,
	CTreeDetailCache* cache)
{
	if (!generator)
	{
		setup(static_cast<const STreeMesh*>(0), 0, billboardTexture);
		return;
	}
	setup(static_cast<const STreeMesh*>(0), 0, billboardTexture);

	generator->grab();
	Generator = generator;
	Seed = seed;
	if (cache)
		cache->grab();
	DetailCache = cache;

	// The box and size of the high-detail model, without keeping it: far trees need no more.
	VertexCount = generator->measureTree(HighLODSegments, seed, 0, Box);
	Radius = (Box.MaxEdge - Box.MinEdge).getLength() * 0.5f;
}

void CTreeSceneNode::setup(const STreeMesh* highLOD, const STreeMesh* lowLOD,
	video::ITexture* billboardTexture)
{
	releaseMeshes();
	if (Generator)
		Generator->drop();
	Generator = 0;
	if (DetailCache)
	{
		DetailCache->forget(this);
		DetailCache->drop();
	}
	DetailCache = 0;

	adoptMeshes(highLOD, lowLOD);
	BillboardMaterial.setTexture(0, billboardTexture);

	Box = HighLODMeshBuffer ? HighLODMeshBuffer->getBoundingBox() : core::aabbox3d<f32>();
	VertexCount = HighLODMeshBuffer ? HighLODMeshBuffer->getVertexCount() : 0;
	Radius = HighLODMeshBuffer ? (Box.MaxEdge - Box.MinEdge).getLength() * 0.5f : 0.0f;

	LastCamOffset.set(0.0f, 0.0f, 0.0f);
	ImpostorAimed = false; // the quad still shows the old tree, or nothing
}

void CTreeSceneNode::adoptMeshes(const STreeMesh* highLOD, const STreeMesh* lowLOD)
{
	HighLODMeshBuffer = highLOD ? highLOD->MeshBuffer : 0;
	LowLODMeshBuffer = lowLOD ? lowLOD->MeshBuffer : 0;
	// Branches never change once grown: the driver keeps them.
	if (HighLODMeshBuffer)
	{
		HighLODMeshBuffer->grab();
		HighLODMeshBuffer->setHardwareMappingHint(EHM_STATIC);
	}
	if (LowLODMeshBuffer)
	{
		LowLODMeshBuffer->grab();
		LowLODMeshBuffer->setHardwareMappingHint(EHM_STATIC);
	}

	if (highLOD && !highLOD->Leaves.empty())
	{
		LeafNode = new CBillboardGroupSceneNode(this, SceneManager, -1);
		LeafNode->drop(); // our children list keeps it

		const u32 count = highLOD->Leaves.size();
		LeafNode->reserveBillboards(count);
		for (u32 i = 0; i < count; ++i)
		{
			const STreeLeaf& leaf = highLOD->Leaves[i];
			if (leaf.HasAxis)
				LeafNode->addBillboardWithAxis(leaf.Position, leaf.Size, leaf.Axis, leaf.Roll, leaf.Color);
			else
				LeafNode->addBillboard(leaf.Position, leaf.Size, leaf.Roll, leaf.Color);
		}
		LeafNode->getMaterial(0) = LeafMaterial;
		LeafNode->setDrawQueue(DrawQueue);
	}
}

void CTreeSceneNode::growDetail()
{
	if (!Generator || HighLODMeshBuffer)
		return;

	// The same seed grows the same branches in both models, and the same models every time.
	STreeMesh* highLOD;
	STreeMesh* lowLOD;
	Generator->generateTreePair(Seed, HighLODSegments, true, 0, LowLODSegments, LowLODCutoffLevel,
		highLOD, lowLOD);
	adoptMeshes(highLOD, lowLOD);
	highLOD->drop();
	lowLOD->drop();
	if (LeafNode)
		LeafNode->setID(getID());
	// The needles may reach past the branches: a cell culling by its trees' reach
	// must take them in.
	tellCellReachChanged();
	if (DetailCache)
		DetailCache->add(this);
}

void CTreeSceneNode::releaseDetail()
{
	if (Generator && HighLODMeshBuffer)
		releaseMeshes();
}

bool CTreeSceneNode::hasDetail() const
{
	return HighLODMeshBuffer != 0;
}

void CTreeSceneNode::releaseMeshes()
{
	const bool grown = Generator && HighLODMeshBuffer;
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	if (HighLODMeshBuffer)
	{
		if (HighLODMeshBuffer->getReferenceCount() == 1)
			driver->removeHardwareBuffer(HighLODMeshBuffer);
		HighLODMeshBuffer->drop();
	}
	if (LowLODMeshBuffer)
	{
		if (LowLODMeshBuffer->getReferenceCount() == 1)
			driver->removeHardwareBuffer(LowLODMeshBuffer);
		LowLODMeshBuffer->drop();
	}
	HighLODMeshBuffer = 0;
	LowLODMeshBuffer = 0;

	if (LeafNode)
	{
		// What was given to the group lives on for the next one grown.
		LeafMaterial = LeafNode->getMaterial(0);
		LeafNode->remove();
	}
	LeafNode = 0;

	if (grown && DetailCache)
		DetailCache->remove(this);
}

void CTreeSceneNode::setDistances(f32 midRange, f32 farRange)
{
	MidRange = midRange;
	FarRange = farRange;
	// The cell's batch begins where its trees draw only their impostors.
	tellCellReachChanged();
}

void CTreeSceneNode::setDrawQueue(CNearFirstSceneNode* queue)
{
	DrawQueue = queue;
	if (LeafNode)
		LeafNode->setDrawQueue(queue);
}

CBillboardGroupSceneNode* CTreeSceneNode::getLeafNode()
{
	growDetail();
	return LeafNode;
}

video::SMaterial& CTreeSceneNode::getLeafMaterial()
{
	return LeafNode ? LeafNode->getMaterial(0) : LeafMaterial;
}

u32 CTreeSceneNode::getVertexCount() const
{
	return VertexCount;
}

void CTreeSceneNode::updateBillboard()
{
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!camera)
		return;
	aimImpostor(camera->getAbsolutePosition(), BillboardMeshBuffer.Vertices.pointer());
	BillboardMeshBuffer.setDirty(EBT_VERTEX);
}

void CTreeSceneNode::setImpostorTopWidth(f32 share)
{
	ImpostorTopWidth = core::clamp(share, 0.0f, 1.0f);
	// The image keeps its place on the quad: the top corners take its middle part.
	BillboardMeshBuffer.Vertices[1].TCoords.X = 0.5f - 0.5f * ImpostorTopWidth;
	BillboardMeshBuffer.Vertices[2].TCoords.X = 0.5f + 0.5f * ImpostorTopWidth;
	ImpostorAimed = false;
	// A cell batching the impostors copies the quads when it settles.
	tellCellReachChanged();
}

void CTreeSceneNode::tellCellReachChanged()
{
	if (Parent && Parent->getType() == ESNT_FOREST_CELL)
		static_cast<CForestCellSceneNode*>(Parent)->treeReachChanged();
}

bool CTreeSceneNode::impostorAimStale(const core::vector3df& aimedFrom, const core::vector3df& eye,
	f64 distanceSQ)
{
	return static_cast<f64>((eye - aimedFrom).getLengthSQ()) >= ImpostorTurnShareSQ * distanceSQ;
}

void CTreeSceneNode::aimImpostor(const core::vector3df& eye, video::S3DVertex* quad) const
{
	const core::vector3df base = getAbsolutePosition();
	core::vector3df view = base - eye;
	// Turned about the vertical only; an eye straight above the base sees any face alike.
	view.Y = 0.0f;
	if (view.getLengthSQ() == 0.0f)
		view.set(0.0f, 0.0f, 1.0f);
	view.normalize();

	const core::matrix4& m = AbsoluteTransformation;
	core::vector3df up(m[4], m[5], m[6]);
	const f32 verticalScale = up.getLength();
	up.normalize();

	core::vector3df across = view.crossProduct(up);
	across.normalize();

	// The image spans the mesh box: its full height, and about its horizontal diagonal.
	const core::vector3df height = up * ((Box.MaxEdge.Y - Box.MinEdge.Y) * verticalScale);
	const core::vector3df halfWidth = across * impostorHalfWidth();

	quad[0].Pos = base - halfWidth;
	quad[1].Pos = base - halfWidth * ImpostorTopWidth + height;
	quad[2].Pos = base + halfWidth * ImpostorTopWidth + height;
	quad[3].Pos = base + halfWidth;
}

f32 CTreeSceneNode::impostorHalfWidth() const
{
	const core::matrix4& m = AbsoluteTransformation;
	const core::vector3df extent = Box.MaxEdge - Box.MinEdge;
	const f32 diagonal = sqrtf(extent.Z * extent.Z + extent.X * extent.X);
	const f32 horizontalScale = core::vector3df(m[0] + m[8], m[1] + m[9], m[2] + m[10]).getLength();
	return diagonal * horizontalScale * ImpostorHalfWidthFactor;
}

core::aabbox3d<f32> CTreeSceneNode::getDrawnBounds() const
{
	return drawsImpostor() ? getImpostorBounds() : getTransformedBoundingBox();
}

core::aabbox3d<f32> CTreeSceneNode::getReachBounds() const
{
	core::aabbox3d<f32> bounds = getTransformedBoundingBox();
	bounds.addInternalBox(getImpostorBounds());
	if (LeafNode)
		bounds.addInternalBox(LeafNode->getTransformedBoundingBox());
	return bounds;
}

core::aabbox3d<f32> CTreeSceneNode::getImpostorBounds() const
{
	// However the quad is turned, its sides run along the tree's up axis u and, half
	// its width w either way, across it: along a world axis k that is at most
	// w * sqrt(1 - u_k^2) from the upright line from the base to the top of the box.
	const core::matrix4& m = AbsoluteTransformation;
	const core::vector3df base = getAbsolutePosition();
	const core::vector3df upright = core::vector3df(m[4], m[5], m[6]) * (Box.MaxEdge.Y - Box.MinEdge.Y);
	core::vector3df u(m[4], m[5], m[6]);
	u.normalize();
	const f32 w = impostorHalfWidth();
	const core::vector3df reach(w * sqrtf(core::max_(0.0f, 1.0f - u.X * u.X)),
		w * sqrtf(core::max_(0.0f, 1.0f - u.Y * u.Y)), w * sqrtf(core::max_(0.0f, 1.0f - u.Z * u.Z)));
	core::aabbox3d<f32> bounds(base - reach, base + reach);
	bounds.addInternalBox(core::aabbox3d<f32>(base + upright - reach, base + upright + reach));
	return bounds;
}

bool CTreeSceneNode::drawsImpostor() const
{
	// Equality counts as near. A tree still waiting for its detail to grow shows its
	// impostor meanwhile.
	return (squared(Radius + FarRange) < CameraDistanceSQ || (Generator && !HighLODMeshBuffer)) &&
		BillboardMaterial.getTexture(0);
}

const IMeshBuffer* CTreeSceneNode::getDrawnMeshBuffer() const
{
	if (drawsImpostor())
		return &BillboardMeshBuffer;
	if (squared(Radius + MidRange) >= CameraDistanceSQ || !LowLODMeshBuffer)
		return HighLODMeshBuffer;
	return LowLODMeshBuffer;
}

void CTreeSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;

	CameraDistanceSQ = 0.0;
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (camera)
		followCamera(camera->getAbsolutePosition());
	else
		growDetail(); // with no camera every tree counts as near
	if (LeafNode)
		LeafNode->setVisible(squared(Radius + FarRange) >= CameraDistanceSQ);

	const core::aabbox3d<f32> drawn = getDrawnBounds();
	if (!culledByView(this, camera, drawn))
		registerNearFirst(this, SceneManager, DrawQueue, drawn);

	// Registers the leaf group when it is shown; it tests its own box, which the
	// needles may take beyond the branches'.
	ISceneNode::OnRegisterSceneNode();
}

core::vector3df CTreeSceneNode::getWorldCentre() const
{
	core::vector3df centre = getBoundingBox().getCenter();
	AbsoluteTransformation.rotateVect(centre);
	return centre + getAbsolutePosition();
}

void CTreeSceneNode::followCamera(const core::vector3df& eye, bool mayGrow)
{
	const core::vector3df centre = getWorldCentre();
	const core::vector3d<f64> d(static_cast<f64>(eye.X) - centre.X,
		static_cast<f64>(eye.Y) - centre.Y, static_cast<f64>(eye.Z) - centre.Z);
	CameraDistanceSQ = d.getLengthSQ();

	if (!Generator)
		return;
	// Without an impostor the meshes are drawn at every distance.
	const bool impostor = BillboardMaterial.getTexture(0) != 0;
	if (!impostor || squared(Radius + FarRange + GrowMargin) >= CameraDistanceSQ)
	{
		// With a budget, the cache grows the nearest asking trees on the next frame.
		if (!mayGrow || HighLODMeshBuffer)
			return;
		if (impostor && DetailCache && DetailCache->getGrowthBudget() > 0)
			DetailCache->requestGrowth(this);
		else
			growDetail();
	}
	else if (squared(Radius + FarRange + ReleaseMargin) < CameraDistanceSQ && HighLODMeshBuffer)
	{
		// Letting go of hundreds at once (the camera put somewhere else) is a frame's work too.
		if (DetailCache && DetailCache->getGrowthBudget() > 0)
			DetailCache->requestRelease(this);
		else
			releaseDetail();
	}
}

void CTreeSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();

	if (!drawsImpostor())
	{
		const IMeshBuffer* mesh = getDrawnMeshBuffer();
		if (!mesh)
			return; // nothing to draw before setup
		driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
		driver->setMaterial(Material);
		driver->drawMeshBuffer(mesh);
		return;
	}

	driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
	driver->setMaterial(BillboardMaterial);

	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (camera)
	{
		const core::vector3df offset = camera->getAbsolutePosition() - getAbsolutePosition();
		if (!ImpostorAimed || impostorAimStale(LastCamOffset, offset, offset.getLengthSQ()))
		{
			updateBillboard();
			LastCamOffset = offset;
			ImpostorAimed = true;
		}
	}
	driver->drawMeshBuffer(&BillboardMeshBuffer);
}

const core::aabbox3d<f32>& CTreeSceneNode::getBoundingBox() const
{
	return Box;
}

video::SMaterial& CTreeSceneNode::getMaterial(u32)
{
	return Material;
}

u32 CTreeSceneNode::getMaterialCount() const
{
	return 1;
}

} // end namespace scene
} // end namespace irr
