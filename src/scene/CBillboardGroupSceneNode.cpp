#include "CBillboardGroupSceneNode.h"

#include "BoxCulling.h"
#include "CNearFirstSceneNode.h"

#include <cmath>

namespace irr
{
namespace scene
{

namespace
{
//! Degrees to radians as the leaves were always turned: one step of the last
//! digit above core::DEGTORAD, kept so every quad stays where it was.
const f32 DegToRad = 0.017453294f;

//! Far groups are re-aimed only after the camera offset moved this far (squared units).
const f32 SharedRebuildDistanceSQ = 1000.0f;

//! Near groups are re-aimed once the camera moved across the view of their billboards by
//! this share of the camera's distance (squared): until then no quad faces more than some
//! 1.7 degrees away from the camera, which narrows it on screen by under a thousandth.
const f32 NearRebuildShareSQ = 0.03f * 0.03f;

//! ...or once the camera's up axis turned across their view by as much (the squared chord
//! of the unit axis): a camera that looks about a little every frame need not rebuild
//! every frame.
const f32 NearRebuildTurnSQ = 0.03f * 0.03f;

//! How far a move (of the camera, or of the tip of its up axis) went across the view of
//! any billboard of the group. A move across the view to the group's centre counts in
//! full. A move along that view counts only as much as a billboard stands off the line:
//! offLine is the most it can, as a share of the distance. So walking straight at a group,
//! or nodding at it, turns its leaves far less than walking past it.
inline f32 moveAcrossView(const core::vector3df& move, const core::vector3df& toCamera, f32 offLine)
{
	const f32 moved = move.getLength();
	const f32 distance = toCamera.getLength();
	if (offLine >= 1.0f || distance <= 0.0f)
		return moved;
	const core::vector3df line = toCamera * (1.0f / distance);
	const f32 along = move.dotProduct(line);
	const f32 across = (move - line * along).getLength();
	return core::min_(moved, across + fabsf(along) * offLine);
}

//! The unit vector along d, or d itself when it has no length; in single precision,
//! which is all a corner needs and half the cost of the engine's double-precision normalize.
inline core::vector3df towards(const core::vector3df& d)
{
	const f32 lengthSQ = d.getLengthSQ();
	return lengthSQ > 0.0f ? d * (1.0f / sqrtf(lengthSQ)) : d;
}
}

//! The class only declares the limit; a build that reads it from memory needs it defined.
const u32 CBillboardGroupSceneNode::MaxBillboards;

CBillboardGroupSceneNode::CBillboardGroupSceneNode(ISceneNode* parent, ISceneManager* mgr,
	s32 id, const core::vector3df& position, const core::vector3df& rotation,
	const core::vector3df& scale)
	: ISceneNode(parent, mgr, id, position, rotation, scale),
	SharedFacingDistance(256.0f), Radius(0.0f), LastCamOffset(0.0f, 0.0f, 0.0f),
	LastCamUp(0.0f, 0.0f, 0.0f), PlacedCount(0), PlacedNear(false), DrawQueue(0)
{
	#ifdef _DEBUG
	setDebugName("CBillboardGroupSceneNode");
	#endif
	Material.Lighting = false;
	// The corners change with every re-aim, the quads' indices never.
	MeshBuffer.setHardwareMappingHint(EHM_STREAM, EBT_VERTEX);
	MeshBuffer.setHardwareMappingHint(EHM_STATIC, EBT_INDEX);
}

CBillboardGroupSceneNode::~CBillboardGroupSceneNode()
{
	// The driver's copy refers to the buffer, which goes with this node.
	SceneManager->getVideoDriver()->removeHardwareBuffer(&MeshBuffer);
}

void CBillboardGroupSceneNode::addBillboard(const core::vector3df& position,
	const core::dimension2d<f32>& size, f32 roll, video::SColor color)
{
	if (Billboards.size() >= MaxBillboards)
		return;

	SBillboard billboard;
	billboard.Position = position;
	billboard.Size = size;
	billboard.Roll = roll;
	billboard.Axis.set(0.0f, 0.0f, 0.0f);
	billboard.HasAxis = false;
	billboard.Color = color;
	Billboards.push_back(billboard);
	CornerSpans.push_back(cornerSpan(size, roll));

	// The quad may turn any way, so its reach is the larger side in every direction.
	const f32 r = core::max_(size.Width, size.Height);
	BoundingBox.addInternalPoint(position + core::vector3df(r, r, r));
	BoundingBox.addInternalPoint(position - core::vector3df(r, r, r));
	Radius = (BoundingBox.MaxEdge - BoundingBox.MinEdge).getLength() * 0.5f;

	// Degenerate until the next rebuild places the corners.
	const u16 base = static_cast<u16>(MeshBuffer.Vertices.size());
	const core::vector3df normal(0.0f, 1.0f, 0.0f);
	MeshBuffer.Vertices.push_back(video::S3DVertex(position, normal, color, core::vector2df(0.0f, 0.0f)));
	MeshBuffer.Vertices.push_back(video::S3DVertex(position, normal, color, core::vector2df(1.0f, 0.0f)));
	MeshBuffer.Vertices.push_back(video::S3DVertex(position, normal, color, core::vector2df(1.0f, 1.0f)));
	MeshBuffer.Vertices.push_back(video::S3DVertex(position, normal, color, core::vector2df(0.0f, 1.0f)));

	MeshBuffer.Indices.push_back(base);
	MeshBuffer.Indices.push_back(base + 1);
	MeshBuffer.Indices.push_back(base + 2);
	MeshBuffer.Indices.push_back(base + 2);
	MeshBuffer.Indices.push_back(base + 3);
	MeshBuffer.Indices.push_back(base);
	MeshBuffer.setDirty(EBT_VERTEX_AND_INDEX);
}

void CBillboardGroupSceneNode::addBillboardWithAxis(const core::vector3df& position,
	const core::dimension2d<f32>& size, const core::vector3df& axis, f32 roll,
	video::SColor color)
{
	const u32 before = Billboards.size();
	addBillboard(position, size, roll, color);
	if (Billboards.size() == before)
		return;
	Billboards.getLast().Axis = axis;
	Billboards.getLast().HasAxis = true;
	CornerSpans.getLast().HasAxis = true;
}

u32 CBillboardGroupSceneNode::getBillboardCount() const
{
	return Billboards.size();
}

void CBillboardGroupSceneNode::reserveBillboards(u32 count)
{
	const u32 limit = MaxBillboards; // min_ takes references: keep the constant out of them
	count = core::min_(count, limit);
	if (count <= Billboards.size())
		return;
	Billboards.reallocate(count);
	CornerSpans.reallocate(count);
	MeshBuffer.Vertices.reallocate(4 * count);
	MeshBuffer.Indices.reallocate(6 * count);
}

CBillboardGroupSceneNode::SCornerSpan CBillboardGroupSceneNode::cornerSpan(
	const core::dimension2d<f32>& size, f32 roll)
{
	const f32 a = roll * DegToRad;
	const f32 c = roll != 0.0f ? cosf(a) : 1.0f;
	const f32 s = roll != 0.0f ? sinf(a) : 0.0f;
	const f32 halfWidth = size.Width * 0.5f;
	const f32 halfHeight = size.Height * 0.5f;
	SCornerSpan span;
	span.HAlongH = c * halfWidth;
	span.HAlongV = s * halfWidth;
	span.VAlongH = -s * halfHeight;
	span.VAlongV = c * halfHeight;
	span.HasAxis = false;
	return span;
}

void CBillboardGroupSceneNode::updateBillboards()
{
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!camera)
		return;

	const core::vector3df camPos = camera->getAbsolutePosition();
	core::vector3df up(0.0f, 1.0f, 0.0f);
	camera->getAbsoluteTransformation().rotateVect(up);

	const core::matrix4& m = AbsoluteTransformation;
	core::vector3df centre = BoundingBox.getCenter();
	m.transformVect(centre);
	const core::vector3df d = camPos - centre;

	const f32 farDistance = Radius + SharedFacingDistance;
	const bool far = farDistance * farDistance <= d.getLengthSQ();

	core::vector3df sharedH, sharedV;
	if (far)
	{
		core::vector3df view = centre - camPos;
		view.normalize();
		sharedH = up.crossProduct(view);
		sharedV = view.crossProduct(sharedH);
	}

	core::vector3df offset = d;
	m.inverseRotateVect(offset);
	const f32 moved = (offset - LastCamOffset).getLengthSQ();
	if (far && moved < SharedRebuildDistanceSQ)
		return;
	const bool placed = PlacedNear && PlacedCount == Billboards.size();
	if (!far && placed && stillFacing(d, offset, up))
		return;
	LastCamOffset = offset;
	LastCamUp = up;
	PlacedCount = Billboards.size();
	PlacedNear = !far;

	placeInWorld();
	video::S3DVertex* vertices = MeshBuffer.Vertices.pointer();
	const u32 count = Billboards.size();
	for (u32 i = 0; i < count; ++i)
	{
		const SCornerSpan& span = CornerSpans[i];
		const core::vector3df& p = WorldPositions[i];

		core::vector3df h, v;
		if (span.HasAxis)
		{
			const core::vector3df& axis = WorldAxes[i];
			h = axis.crossProduct(towards(p - camPos));
			v = axis;
		}
		else if (far)
		{
			h = sharedH;
			v = sharedV;
		}
		else
		{
			const core::vector3df view = towards(p - camPos);
			h = up.crossProduct(view);
			v = view.crossProduct(h);
		}

		const core::vector3df halfWidth = h * span.HAlongH + v * span.HAlongV;
		const core::vector3df halfHeight = h * span.VAlongH + v * span.VAlongV;
		video::S3DVertex* quad = vertices + 4 * i;
		quad[0].Pos = p - halfWidth + halfHeight;
		quad[1].Pos = p + halfWidth + halfHeight;
		quad[2].Pos = p + halfWidth - halfHeight;
		quad[3].Pos = p - halfWidth - halfHeight;
	}
	MeshBuffer.setDirty(EBT_VERTEX);
}

bool CBillboardGroupSceneNode::stillFacing(const core::vector3df& toCamera,
	const core::vector3df& offset, const core::vector3df& up) const
{
	// A quad is built from the view to its billboard and the camera's up axis; only what
	// the camera's move and the turn of its up axis did across that view changes it.
	const core::vector3df scale = AbsoluteTransformation.getScale();
	const f32 reach = Radius * core::max_(scale.X, scale.Y, scale.Z);
	const f32 distanceSQ = toCamera.getLengthSQ();
	const f32 offLine = reach * reach < distanceSQ ? reach / sqrtf(distanceSQ) : 1.0f;
	const f32 moved = moveAcrossView(offset - LastCamOffset, offset, offLine);
	const f32 turned = moveAcrossView(up - LastCamUp, toCamera, offLine);
	return moved * moved < NearRebuildShareSQ * distanceSQ && turned * turned < NearRebuildTurnSQ;
}

void CBillboardGroupSceneNode::placeInWorld()
{
	const core::matrix4& m = AbsoluteTransformation;
	const u32 count = Billboards.size();
	if (WorldPositions.size() == count && WorldTransform == m)
		return;
	if (!(WorldTransform == m))
		WorldPositions.set_used(0); // all of them move
	WorldTransform = m;
	WorldPositions.reallocate(count);
	WorldAxes.reallocate(count);
	WorldAxes.set_used(WorldPositions.size());
	for (u32 i = WorldPositions.size(); i < count; ++i)
	{
		core::vector3df p = Billboards[i].Position;
		m.transformVect(p);
		WorldPositions.push_back(p);
		core::vector3df axis = Billboards[i].Axis;
		m.rotateVect(axis);
		WorldAxes.push_back(axis);
	}
}

void CBillboardGroupSceneNode::applyVertexShadows(const core::vector3df& lightDir,
	f32 intensity, f32 ambient)
{
	const u32 count = Billboards.size();
	for (u32 i = 0; i < count; ++i)
	{
		const SBillboard& billboard = Billboards[i];
		core::vector3df n = billboard.Position;
		n.normalize();
		const f32 shade = core::clamp(ambient - intensity * n.dotProduct(lightDir), 0.0f, 1.0f);

		const video::SColor& c = billboard.Color;
		writeColor(i, video::SColor(c.getAlpha(),
			static_cast<u32>(c.getRed() * shade),
			static_cast<u32>(c.getGreen() * shade),
			static_cast<u32>(c.getBlue() * shade)));
	}
}

void CBillboardGroupSceneNode::resetVertexShadows()
{
	const u32 count = Billboards.size();
	for (u32 i = 0; i < count; ++i)
		writeColor(i, Billboards[i].Color);
}

void CBillboardGroupSceneNode::writeColor(u32 index, video::SColor color)
{
	video::S3DVertex* quad = MeshBuffer.Vertices.pointer() + 4 * index;
	for (u32 k = 0; k < 4; ++k)
		quad[k].Color = color;
	MeshBuffer.setDirty(EBT_VERTEX);
}

void CBillboardGroupSceneNode::OnRegisterSceneNode()
{
	// Children are not registered: the group draws only itself. A group out of view
	// is not re-aimed either: it is left out here, before the engine's coarser test.
	if (!IsVisible)
		return;
	const core::aabbox3d<f32> box = getTransformedBoundingBox();
	if (!culledByView(this, SceneManager->getActiveCamera(), box))
		registerNearFirst(this, SceneManager, DrawQueue, box);
}

void CBillboardGroupSceneNode::render()
{
	updateBillboards();

	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	// The corners are already in world space.
	driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
	driver->setMaterial(Material);
	driver->drawMeshBuffer(&MeshBuffer);
}

const core::aabbox3d<f32>& CBillboardGroupSceneNode::getBoundingBox() const
{
	return BoundingBox;
}

video::SMaterial& CBillboardGroupSceneNode::getMaterial(u32)
{
	return Material;
}

u32 CBillboardGroupSceneNode::getMaterialCount() const
{
	return 1;
}

} // end namespace scene
} // end namespace irr
