#include "CTreeSceneNode.h"

#include "CBillboardGroupSceneNode.h"
#include "CTreeGenerator.h"

#include <cmath>

namespace irr
{
namespace scene
{

namespace
{
//! The impostor is re-aimed only after the camera moved 100 units relative to the tree.
const f32 ImpostorReaimDistanceSQ = 10000.0f;

//! Share of the box's horizontal diagonal that the impostor image spans, times 1/2.
const f32 ImpostorHalfWidthFactor = 0.71428573f * 0.5f;

const s32 HighLODSegments = 8;
const s32 LowLODSegments = 4;
const s32 LowLODCutoffLevel = 1;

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
	LastCamOffset(0.0f, 0.0f, 0.0f), ImpostorAimed(false)
{
	#ifdef _DEBUG
	setDebugName("CTreeSceneNode");
	#endif

	BillboardMaterial.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
	BillboardMaterial.Lighting = false;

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
}

CTreeSceneNode::~CTreeSceneNode()
{
	// The leaf group goes with the children list.
	if (HighLODMeshBuffer)
		HighLODMeshBuffer->drop();
	if (LowLODMeshBuffer)
		LowLODMeshBuffer->drop();
}

void CTreeSceneNode::setup(CTreeGenerator* generator, s32 seed, video::ITexture* billboardTexture)
{
	if (!generator)
	{
		setup(static_cast<const STreeMesh*>(0), 0, billboardTexture);
		return;
	}

	// The same seed grows the same branches in both models.
	STreeMesh* highLOD = generator->generateTree(HighLODSegments, seed, true, 0);
	STreeMesh* lowLOD = generator->generateTree(LowLODSegments, seed, false, LowLODCutoffLevel);
	setup(highLOD, lowLOD, billboardTexture);
	if (highLOD)
		highLOD->drop();
	if (lowLOD)
		lowLOD->drop();
}

void CTreeSceneNode::setup(const STreeMesh* highLOD, const STreeMesh* lowLOD,
	video::ITexture* billboardTexture)
{
	releaseMeshes();

	HighLODMeshBuffer = highLOD ? highLOD->MeshBuffer : 0;
	LowLODMeshBuffer = lowLOD ? lowLOD->MeshBuffer : 0;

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
	}

	BillboardMaterial.setTexture(0, billboardTexture);

	Radius = 0.0f;
	if (HighLODMeshBuffer)
	{
		HighLODMeshBuffer->grab();
		const core::aabbox3d<f32>& box = HighLODMeshBuffer->getBoundingBox();
		Radius = (box.MaxEdge - box.MinEdge).getLength() * 0.5f;
	}
	if (LowLODMeshBuffer)
		LowLODMeshBuffer->grab();

	LastCamOffset.set(0.0f, 0.0f, 0.0f);
	ImpostorAimed = false; // the quad still shows the old tree, or nothing
}

void CTreeSceneNode::releaseMeshes()
{
	if (HighLODMeshBuffer)
		HighLODMeshBuffer->drop();
	if (LowLODMeshBuffer)
		LowLODMeshBuffer->drop();
	HighLODMeshBuffer = 0;
	LowLODMeshBuffer = 0;

	if (LeafNode)
		LeafNode->remove();
	LeafNode = 0;
}

void CTreeSceneNode::setDistances(f32 midRange, f32 farRange)
{
	MidRange = midRange;
	FarRange = farRange;
}

CBillboardGroupSceneNode* CTreeSceneNode::getLeafNode()
{
	return LeafNode;
}

u32 CTreeSceneNode::getVertexCount() const
{
	return HighLODMeshBuffer ? HighLODMeshBuffer->getVertexCount() : 0;
}

void CTreeSceneNode::updateBillboard()
{
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!camera)
		return;

	const core::vector3df base = getAbsolutePosition();
	core::vector3df view = base - camera->getAbsolutePosition();
	view.normalize();

	const core::matrix4& m = AbsoluteTransformation;
	core::vector3df up(m[4], m[5], m[6]);
	const f32 verticalScale = up.getLength();
	up.normalize();

	core::vector3df across = view.crossProduct(up);
	across.normalize();

	// The image spans the mesh box: its full height, and about its horizontal diagonal.
	const core::aabbox3d<f32>& box = getBoundingBox();
	const core::vector3df extent = box.MaxEdge - box.MinEdge;
	const core::vector3df height = up * (extent.Y * verticalScale);
	const f32 diagonal = sqrtf(extent.Z * extent.Z + extent.X * extent.X);
	const f32 horizontalScale = core::vector3df(m[0] + m[8], m[1] + m[9], m[2] + m[10]).getLength();
	const core::vector3df halfWidth = across * (diagonal * horizontalScale * ImpostorHalfWidthFactor);

	video::S3DVertex* quad = BillboardMeshBuffer.Vertices.pointer();
	quad[0].Pos = base - halfWidth;
	quad[1].Pos = base - halfWidth + height;
	quad[2].Pos = base + halfWidth + height;
	quad[3].Pos = base + halfWidth;
}

bool CTreeSceneNode::drawsImpostor() const
{
	// Equality counts as near.
	return squared(Radius + FarRange) < CameraDistanceSQ && BillboardMaterial.getTexture(0);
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
	{
		core::vector3df centre = getBoundingBox().getCenter();
		AbsoluteTransformation.rotateVect(centre);
		centre += getAbsolutePosition();
		const core::vector3df eye = camera->getAbsolutePosition();
		const core::vector3d<f64> d(static_cast<f64>(eye.X) - centre.X,
			static_cast<f64>(eye.Y) - centre.Y, static_cast<f64>(eye.Z) - centre.Z);
		CameraDistanceSQ = d.getLengthSQ();
	}

	if (LeafNode)
		LeafNode->setVisible(squared(Radius + FarRange) >= CameraDistanceSQ);

	SceneManager->registerNodeForRendering(this, ESNRP_AUTOMATIC);

	// Registers the leaf group when it is shown.
	ISceneNode::OnRegisterSceneNode();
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
		if (!ImpostorAimed || (offset - LastCamOffset).getLengthSQ() >= ImpostorReaimDistanceSQ)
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
	return HighLODMeshBuffer ? HighLODMeshBuffer->getBoundingBox() : EmptyBox;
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
