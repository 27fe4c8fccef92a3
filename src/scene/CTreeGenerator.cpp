#include "CTreeGenerator.h"

#include <cmath>
#include <cwchar>

namespace irr
{
namespace scene
{

namespace
{

//! 16-bit indices address at most this many vertices in one buffer.
const u32 kMaxBufferVertices = 65536;

//! Levels fall by at least one per generation, so this bounds the recursion depth.
const s32 kMaxLevels = 64;

//! A tree never holds more branches than the smallest rings let the 16-bit indices
//! address; past that, a design only burns time without adding wood.
const s32 kMaxBranches = (s32)(kMaxBufferVertices / 8);

//! As many leaves as one billboard group can draw (four vertices each).
const u32 kMaxLeaves = kMaxBufferVertices / 4;

//! The smallest ring that still closes around a branch.
const s32 kMinSegments = 3;

//! Takes the next value of a draw counter; the counter wraps like a 32-bit register.
s32 nextDraw(s32& counter)
{
	const s32 n = counter;
	counter = (s32)((u32)counter + 1u);
	return n;
}

//! Whether a level passes a description's level range (a fixed value means exactly that level).
bool levelMatches(const SValueRange<s32>& range, s32 level)
{
	if (range.IsValue)
		return level == range.Min;
	return range.Min <= level && level <= range.Max;
}

//! Bends a child frame towards the ground (gravity > 0) or the sky (gravity < 0).
void applyGravity(core::matrix4& frame, f32 gravity)
{
	const core::vector3df d(frame[4], frame[5], frame[6]);
	core::vector3df s;
	if (fabs(d.Y) < 0.9f)
		s = normalised(core::vector3df(d.Z, 0.0f, -d.X));
	else
		s = core::vector3df(frame[0], frame[1], frame[2]);
	const core::vector3df t = normalised(s.crossProduct(d));

	frame[0] = s.X;
	frame[1] = s.Y;
	frame[2] = s.Z;
	frame[8] = t.X;
	frame[9] = t.Y;
	frame[10] = t.Z;

	// Rounding can push the axis a hair past unit length; acos must stay defined.
	const f64 y = core::clamp((f64)d.Y, -1.0, 1.0);
	const f32 full = gravity > 0.0f ? (f32)acos(-y) : (f32)acos(y);
	const f32 angle = full * gravity;

	core::matrix4 bend;
	bend.setRotationRadians(core::vector3df(angle, 0.0f, 0.0f));
	frame = frame * bend;
}

//! Makes room for count more elements and returns the first of them.
/** The capacity doubles, so a tree's many small appends stay linear. */
template <class T>
T* appendSpace(core::array<T>& items, u32 count)
{
	const u32 used = items.size();
	const u32 needed = used + count;
	if (items.allocated_size() < needed)
		items.reallocate(core::max_(needed, items.allocated_size() * 2));
	items.set_used(needed);
	return items.pointer() + used;
}

//! Rings with at most this many segments keep their turns: designs ask for a handful.
const s32 kTabledSegments = 64;

//! The cosine and sine of ring angle i of segments; both rings of a cylinder share it,
//! and the seam (i == segments) comes round to the start.
core::vector2df ringTurn(s32 i, s32 segments)
{
	const f32 step = 1.0f / segments;
	const f32 theta = i * 6.2831855f * step;
	return core::vector2df((f32)cos(theta), (f32)sin(theta));
}

//! A tree record with an empty mesh buffer of its own.
STreeMesh* newTreeMesh()
{
	STreeMesh* mesh = new STreeMesh();
	mesh->MeshBuffer = new CMeshBuffer<video::S3DVertex>();
	return mesh;
}

//! Copies items into an array of exactly their size, so a kept tree wastes no memory.
template <class T>
void copyExact(core::array<T>& to, const core::array<T>& from)
{
	if (from.empty())
		return;
	to.reallocate(from.size());
	to.set_used(from.size());
	for (u32 i = 0; i < from.size(); ++i)
		to[i] = from[i];
}

//! Copies a grown buffer's vertices, indices and box out of its scratch.
void copyBuffer(CMeshBuffer<video::S3DVertex>& to, const CMeshBuffer<video::S3DVertex>& scratch)
{
	copyExact(to.Vertices, scratch.Vertices);
	copyExact(to.Indices, scratch.Indices);
	to.BoundingBox = scratch.BoundingBox;
}

} // end anonymous namespace

//! Scales a vector to unit length unless it is too short to have a direction.
core::vector3df normalised(const core::vector3df& v)
{
	const f64 lengthSq = (f64)v.X * v.X + (f64)v.Y * v.Y + (f64)v.Z * v.Z;
	if (fabs(lengthSq) <= 1e-6)
		return v;
	const f64 length = sqrt(lengthSq);
	return core::vector3df((f32)(v.X / length), (f32)(v.Y / length), (f32)(v.Z / length));
}


CTreeGenerator::SBranchChild::SBranchChild()
	: Ref(-1), RelativeLevel(-1), LevelRange(0, 100), Position(0.0f, 1.0f),
	LengthScale(0.6f), RadiusScale(1.0f), Orientation(0.0f, 360.0f), Pitch(0.0f),
	Gravity(0.0f), Count(1)
{
}

CTreeGenerator::SBranchLeaf::SBranchLeaf()
	: LevelRange(0, 100), Width(10.0f), Height(10.0f), Scale(1.0f), Position(1.0f),
	Roll(0.0f, 360.0f), Axis(0.0f, 0.0f, 0.0f), HasAxis(false), Anchor(0.0f), Count(1),
	Red(255), Green(255), Blue(255), Alpha(255)
{
}

CTreeGenerator::SBranch::SBranch()
	: Id(-1), Length(10.0f), Radius(5.0f), RadiusEnd(0.5f)
{
}

CTreeGenerator::CTreeGenerator(ISceneManager* manager)
	: SceneManager(manager), AddLeaves(false), RootIdRef(-1), RadialSegments(8), Levels(4),
	CutoffLevel(0), Seed(0), LeafSeed(0), MeasureOnly(false), MeasuredVertices(0), BranchesLeft(0),
	GrowsTwin(false), TwinSegments(0), TwinCutoffLevel(0)
{
}

CTreeGenerator::~CTreeGenerator()
{
	for (core::list<SBranch*>::Iterator it = Branches.begin(); it != Branches.end(); ++it)
		delete *it;
	Branches.clear();
}

void CTreeGenerator::addBranch(SBranch* branch)
{
	Branches.push_back(branch);
}

CTreeGenerator::SBranch* CTreeGenerator::getBranchWithId(s32 id)
{
	for (core::list<SBranch*>::Iterator it = Branches.begin(); it != Branches.end(); ++it)
		if ((*it)->Id == id)
			return *it;
	return 0;
}

void CTreeGenerator::setRootIdRef(s32 id)
{
	RootIdRef = id;
}

STreeMesh* CTreeGenerator::generateTree(s32 radialSegments, s32 seed, bool addLeaves, s32 cutoffLevel)
{
	STreeMesh* mesh = newTreeMesh();

	SBranch* trunk = getBranchWithId(RootIdRef);
	if (!trunk)
	{
		Seed = seed;
		LeafSeed = seed;
		RadialSegments = core::max_(radialSegments, kMinSegments);
		AddLeaves = addLeaves;
		CutoffLevel = cutoffLevel;
		return mesh;
	}

	// Grown in reused scratch arrays, then copied out once at the exact size: growing the
	// result itself would reallocate and copy it many times for every tree.
	growIntoScratch(radialSegments, seed, addLeaves, cutoffLevel, trunk,
		mesh->MeshBuffer->BoundingBox);

	copyBuffer(*mesh->MeshBuffer, Scratch);
	copyExact(mesh->Leaves, ScratchLeaves);
	return mesh;
}

s32 CTreeGenerator::ringSegments(s32 radialSegments, s32 branchLevel) const
{
	// Wide, so a caller's huge ring size cannot overflow; such a ring never fits anyway.
	const s64 wide = Levels > 0
		? (s64)(radialSegments - kMinSegments) * branchLevel / Levels + kMinSegments
		: radialSegments;
	return (s32)core::min_(wide, (s64)kMaxBufferVertices);
}

void CTreeGenerator::generateTreePair(s32 seed, s32 radialSegments, bool addLeaves,
	s32 cutoffLevel, s32 twinSegments, s32 twinCutoffLevel, STreeMesh*& tree, STreeMesh*& twin)
{
	SBranch* trunk = getBranchWithId(RootIdRef);
	if (!trunk)
	{
		tree = generateTree(radialSegments, seed, addLeaves, cutoffLevel);
		twin = generateTree(twinSegments, seed, false, twinCutoffLevel);
		return;
	}
	tree = newTreeMesh();
	twin = newTreeMesh();

	// The branches draw from their own counter: the twin's grow exactly as in a walk of its own.
	GrowsTwin = true;
	TwinSegments = core::max_(twinSegments, kMinSegments);
	TwinCutoffLevel = twinCutoffLevel;
	TwinScratch.Vertices.set_used(0);
	TwinScratch.Indices.set_used(0);
	TwinScratch.BoundingBox = twin->MeshBuffer->BoundingBox;
	growIntoScratch(radialSegments, seed, addLeaves, cutoffLevel, trunk,
		tree->MeshBuffer->BoundingBox);
	GrowsTwin = false;

	copyBuffer(*tree->MeshBuffer, Scratch);
	copyExact(tree->Leaves, ScratchLeaves);
	copyBuffer(*twin->MeshBuffer, TwinScratch);
}

u32 CTreeGenerator::measureTree(s32 radialSegments, s32 seed, s32 cutoffLevel, core::aabbox3df& box)
{
	// The box a fresh mesh buffer starts with, as generateTree's result has.
	box = CMeshBuffer<video::S3DVertex>().BoundingBox;
	SBranch* trunk = getBranchWithId(RootIdRef);
	if (!trunk)
		return 0;
	// The very path generateTree takes, so the measure matches to the bit; the branches
	// draw from their own counter, so leaving the leaves out changes none of them.
	MeasureOnly = true;
	MeasuredVertices = 0;
	growIntoScratch(radialSegments, seed, false, cutoffLevel, trunk, box);
	MeasureOnly = false;
	box = Scratch.BoundingBox;
	return MeasuredVertices;
}

const core::vector2df* CTreeGenerator::ringTurns(s32 segments)
{
	if (segments < kMinSegments || segments > kTabledSegments)
		return 0;
	while (RingTurns.size() <= (u32)segments)
		RingTurns.push_back(core::array<core::vector2df>());
	core::array<core::vector2df>& turns = RingTurns[segments];
	if (turns.empty())
		for (s32 i = 0; i <= segments; ++i)
			turns.push_back(ringTurn(i, segments));
	return turns.const_pointer();
}

void CTreeGenerator::growIntoScratch(s32 radialSegments, s32 seed, bool addLeaves,
	s32 cutoffLevel, SBranch* trunk, const core::aabbox3df& startBox)
{
	Seed = seed;
	LeafSeed = seed;
	RadialSegments = core::max_(radialSegments, kMinSegments);
	AddLeaves = addLeaves;
	CutoffLevel = cutoffLevel;

	Scratch.Vertices.set_used(0);
	Scratch.Indices.set_used(0);
	Scratch.BoundingBox = startBox;
	ScratchLeaves.set_used(0);

	core::matrix4 identity;
	BranchesLeft = kMaxBranches;
	appendBranch(identity, trunk, 1.0f, 1.0f, core::min_(Levels, kMaxLevels), &Scratch,
		ScratchLeaves);
}

void CTreeGenerator::appendBranch(const core::matrix4& transform, SBranch* branch, f32 lengthFactor,
	f32 radiusFactor, s32 branchLevel, CMeshBuffer<video::S3DVertex>* buffer,
	core::array<STreeLeaf>& leaves)
{
	if (branchLevel < 1)
		return;

	const f32 length = drawRange(branch->Length, nextDraw(Seed));
	const f32 radius = drawRange(branch->Radius, nextDraw(Seed));
	const f32 radiusEnd = drawRange(branch->RadiusEnd, nextDraw(Seed));

	SBranchGrowth growth;
	growth.Length = length * lengthFactor;
	growth.RadiusFactor = radiusFactor;
	growth.TipFactor = radiusEnd * radiusFactor;

	const f32 baseRadius = radiusFactor * radius;
	// The finest branches end in a point.
	const f32 tipRadius = branchLevel == 1 ? 0.0f : radiusEnd * radiusFactor * radius;
	if (CutoffLevel < branchLevel)
	{
		const s32 segments = ringSegments(RadialSegments, branchLevel);
		const core::vector2df* turns = ringTurns(segments);
		if (MeasureOnly)
			MeasureCylinder(MeasuredVertices, buffer->BoundingBox, growth.Length, baseRadius,
				tipRadius, segments, transform, turns);
		else
			BuildCylinder(buffer->Vertices, buffer->Indices, buffer->BoundingBox, growth.Length,
				baseRadius, tipRadius, segments, transform, 0.0f, 1.0f,
				video::SColor(0xFFFFFFFF), video::SColor(0xFFFFFFFF), turns);
	}
	// The twin model's ring of the same branch, in the same place of its own buffer.
	if (GrowsTwin && TwinCutoffLevel < branchLevel)
	{
		const s32 segments = ringSegments(TwinSegments, branchLevel);
		BuildCylinder(TwinScratch.Vertices, TwinScratch.Indices, TwinScratch.BoundingBox,
			growth.Length, baseRadius, tipRadius, segments, transform, 0.0f, 1.0f,
			video::SColor(0xFFFFFFFF), video::SColor(0xFFFFFFFF), ringTurns(segments));
	}

	if (branchLevel > 1)
	{
		for (core::list<SBranchChild>::Iterator it = branch->Children.begin();
			it != branch->Children.end(); ++it)
			appendChildren(transform, *it, growth, lengthFactor, branchLevel, buffer, leaves);
	}

	if (AddLeaves)
	{
		for (core::list<SBranchLeaf>::Iterator it = branch->Leaves.begin();
			it != branch->Leaves.end(); ++it)
			appendLeaves(transform, *it, growth.Length, branchLevel, leaves);
	}
}

void CTreeGenerator::appendChildren(const core::matrix4& transform, const SBranchChild& child,
	const SBranchGrowth& parent, f32 lengthFactor, s32 branchLevel,
	CMeshBuffer<video::S3DVertex>* buffer, core::array<STreeLeaf>& leaves)
{
	SBranch* target = getBranchWithId(child.Ref);
	if (!target || !levelMatches(child.LevelRange, branchLevel))
		return;

	// Wide, so a huge relative level cannot overflow.
	const s64 childLevel = (s64)branchLevel + drawRange(child.RelativeLevel, nextDraw(Seed));
	const s32 count = drawRange(child.Count, nextDraw(Seed));
	f32 angle = (f32)((hashNoise(nextDraw(Seed)) + 1.0) * 360.0 * 0.5);
	if (count <= 0)
		return;
	const f32 step = (child.Position.Max - child.Position.Min) / count;

	for (s32 i = 0; i < count && BranchesLeft > 0; ++i)
	{
		--BranchesLeft;
		const f32 childLength = drawRange(child.LengthScale, nextDraw(Seed)) * lengthFactor;

		angle += drawRange(child.Orientation, nextDraw(Seed));
		if (angle < 0.0f)
			angle += 360.0f;
		else if (angle > 360.0f)
			angle -= 360.0f;

		const f32 gravity = drawRange(child.Gravity, nextDraw(Seed));
		const f32 pitch = drawRange(child.Pitch, nextDraw(Seed));

		// One slot of the range per child, so siblings spread along the parent.
		f32 pos = child.Position.Min;
		if (!child.Position.IsValue)
			pos = (f32)(child.Position.Min + i * (f64)step
				+ (hashNoise(nextDraw(Seed)) + 1.0) * 0.5 * step);

		const f32 childRadius = drawRange(child.RadiusScale, nextDraw(Seed))
			* (parent.RadiusFactor * (1.0f - pos) + parent.TipFactor * pos);

		core::matrix4 local;
		local.setRotationDegrees(core::vector3df(pitch, angle, 0.0f));
		local.setTranslation(core::vector3df(0.0f, pos * parent.Length, 0.0f));
		core::matrix4 frame = transform * local;

		if (gravity != 0.0f)
			applyGravity(frame, gravity);

		// A design that does not lower the level would otherwise grow forever.
		if (childLevel < branchLevel)
			appendBranch(frame, target, childLength, childRadius, (s32)childLevel, buffer, leaves);
	}
}

void CTreeGenerator::appendLeaves(const core::matrix4& transform, const SBranchLeaf& leaf,
	f32 branchLength, s32 branchLevel, core::array<STreeLeaf>& leaves)
{
	if (!levelMatches(leaf.LevelRange, branchLevel))
		return;

	const s32 count = drawRange(leaf.Count, nextDraw(LeafSeed));
	for (s32 i = 0; i < count && leaves.size() < kMaxLeaves; ++i)
	{
		const f32 width = drawRange(leaf.Width, nextDraw(LeafSeed));
		const f32 height = drawRange(leaf.Height, nextDraw(LeafSeed));
		const f32 scale = drawRange(leaf.Scale, nextDraw(LeafSeed));
		const f32 position = drawRange(leaf.Position, nextDraw(LeafSeed));
		const f32 roll = drawRange(leaf.Roll, nextDraw(LeafSeed));
		const f32 anchor = drawRange(leaf.Anchor, nextDraw(LeafSeed));
		const s32 red = drawRange(leaf.Red, nextDraw(LeafSeed));
		const s32 green = drawRange(leaf.Green, nextDraw(LeafSeed));
		const s32 blue = drawRange(leaf.Blue, nextDraw(LeafSeed));
		const s32 alpha = drawRange(leaf.Alpha, nextDraw(LeafSeed));

		STreeLeaf out;
		out.Position = core::vector3df(0.0f, position * branchLength, 0.0f);
		transform.transformVect(out.Position);
		// The anchor shifts along the model-space axis, so a needle tuft hangs off its twig.
		if (leaf.HasAxis)
			out.Position += leaf.Axis * (height * scale * anchor * 0.5f);
		out.Color = video::SColor(alpha & 0xFF, red & 0xFF, green & 0xFF, blue & 0xFF);
		out.Axis = leaf.HasAxis ? leaf.Axis : core::vector3df(0.0f, 0.0f, 0.0f);
		out.HasAxis = leaf.HasAxis;
		out.Size = core::dimension2df(width * scale, height * scale);
		out.Roll = roll;
		leaves.push_back(out);
	}
}

void BuildCylinder(core::array<video::S3DVertex>& vertices, core::array<u16>& indices,
	core::aabbox3df& box, f32 cylinderLength, f32 baseRadius, f32 tipRadius, s32 segments,
	const core::matrix4& transform, f32 vStart, f32 vEnd, video::SColor colorStart,
	video::SColor colorEnd, const core::vector2df* turns)
{
	segments = core::max_(segments, kMinSegments);
	const u32 n = (u32)segments + 1;
	// 16-bit indices: a cylinder that would not fit is left out rather than wrapping indices.
	if (vertices.size() + 2 * n > kMaxBufferVertices)
		return;

	const u16 base = (u16)vertices.size();
	const f32 step = 1.0f / segments;
	video::S3DVertex* baseRing = appendSpace(vertices, 2 * n);
	video::S3DVertex* tipRing = baseRing + n;
	for (s32 i = 0; i <= segments; ++i)
	{
		// Both rings share the angle; the seam vertex repeats vertex 0 with U 1,
		// so the bark wraps exactly once.
		const core::vector2df turn = turns ? turns[i] : ringTurn(i, segments);
		const f32 c = turn.X;
		const f32 s = turn.Y;
		core::vector3df normal(c, 0.0f, s);
		transform.rotateVect(normal);

		video::S3DVertex& b = baseRing[i];
		b.Pos.set(baseRadius * c, 0.0f, baseRadius * s);
		transform.transformVect(b.Pos);
		b.Normal = normal;
		b.Color = colorStart;
		b.TCoords.set(i * step, vStart);
		box.addInternalPoint(b.Pos);

		video::S3DVertex& t = tipRing[i];
		t.Pos.set(tipRadius * c, cylinderLength, tipRadius * s);
		transform.transformVect(t.Pos);
		t.Normal = normal;
		t.Color = colorEnd;
		t.TCoords.set(i * step, vEnd);
		box.addInternalPoint(t.Pos);
	}

	u16* index = appendSpace(indices, 6 * (u32)segments);
	for (s32 i = 0; i < segments; ++i)
	{
		const u16 b = (u16)(base + i);
		const u16 t = (u16)(base + n + i);
		*index++ = b;
		*index++ = t;
		*index++ = (u16)(b + 1);
		*index++ = t;
		*index++ = (u16)(t + 1);
		*index++ = (u16)(b + 1);
	}
}

void MeasureCylinder(u32& vertexCount, core::aabbox3df& box, f32 cylinderLength,
	f32 baseRadius, f32 tipRadius, s32 segments, const core::matrix4& transform,
	const core::vector2df* turns)
{
	// BuildCylinder's positions, worked out the same way so the box matches to the bit.
	segments = core::max_(segments, kMinSegments);
	const u32 n = (u32)segments + 1;
	if (vertexCount + 2 * n > kMaxBufferVertices)
		return;
	vertexCount += 2 * n;
	// The finest branches end in a point: their tip ring is one position over and over.
	const bool pointedTip = tipRadius == 0.0f;
	if (pointedTip)
	{
		core::vector3df tip(0.0f, cylinderLength, 0.0f);
		transform.transformVect(tip);
		box.addInternalPoint(tip);
	}
	for (s32 i = 0; i <= segments; ++i)
	{
		const core::vector2df turn = turns ? turns[i] : ringTurn(i, segments);
		core::vector3df base(baseRadius * turn.X, 0.0f, baseRadius * turn.Y);
		transform.transformVect(base);
		box.addInternalPoint(base);
		if (pointedTip)
			continue;
		core::vector3df tip(tipRadius * turn.X, cylinderLength, tipRadius * turn.Y);
		transform.transformVect(tip);
		box.addInternalPoint(tip);
	}
}

} // end namespace scene
} // end namespace irr
