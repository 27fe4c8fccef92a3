#ifndef __C_TREE_GENERATOR_H_INCLUDED__
#define __C_TREE_GENERATOR_H_INCLUDED__

#include <irrlicht.h>
#include "SValueRange.h"
#include "STreeMesh.h"

namespace irr
{
namespace scene
{

//! Grows tree meshes and leaves from a tree design: branch types with their children and leaves.
/** One generator holds one design; every call of generateTree grows one tree from it.
The branch values are drawn from a counter that only the seed sets, so the near and the
far model of one seed share every branch. */
class CTreeGenerator : public IReferenceCounted
{
public:

	//! How one child branch type grows out of its parent.
	struct SBranchChild
	{
		SBranchChild();

		s32 Ref;
		SValueRange<s32> RelativeLevel;
		SValueRange<s32> LevelRange;
		SValueRange<f32> Position;
		SValueRange<f32> LengthScale;
		SValueRange<f32> RadiusScale;
		SValueRange<f32> Orientation;
		SValueRange<f32> Pitch;
		SValueRange<f32> Gravity;
		SValueRange<s32> Count;
	};

	//! One kind of leaf that a branch type carries.
	struct SBranchLeaf
	{
		SBranchLeaf();

		SValueRange<s32> LevelRange;
		SValueRange<f32> Width;
		SValueRange<f32> Height;
		SValueRange<f32> Scale;
		SValueRange<f32> Position;
		SValueRange<f32> Roll;
		core::vector3df Axis;
		bool HasAxis;
		SValueRange<f32> Anchor;
		SValueRange<s32> Count;
		SValueRange<s32> Red;
		SValueRange<s32> Green;
		SValueRange<s32> Blue;
		SValueRange<s32> Alpha;
	};

	//! One branch type: trunk, bough or twig.
	struct SBranch
	{
		SBranch();

		s32 Id;
		SValueRange<f32> Length;
		SValueRange<f32> Radius;
		SValueRange<f32> RadiusEnd;
		core::list<SBranchChild> Children;
		core::list<SBranchLeaf> Leaves;
	};

	//! Keeps the manager in SceneManager, which nothing reads.
	CTreeGenerator(ISceneManager* manager);

	virtual ~CTreeGenerator();

	//! Appends a branch type; the generator takes ownership.
	void addBranch(SBranch* branch);

	//! The first branch type with this id, or 0.
	SBranch* getBranchWithId(s32 id);

	//! Chooses the trunk's branch type.
	void setRootIdRef(s32 id);

	//! Reads a design document and appends its branch types. A null reader changes nothing.
	void loadFromXML(io::IXMLReader* reader);

	//! Grows one tree. The caller owns the result and drops it.
	/** \param radialSegments Ring vertex count at the trunk's level (below 3 counts as 3).
	\param seed Start of both draw counters.
	\param addLeaves Whether leaves are made.
	\param cutoffLevel Branches at or below this level get no geometry (0 builds all). */
	STreeMesh* generateTree(s32 radialSegments, s32 seed, bool addLeaves, s32 cutoffLevel);

	//! Grows two models of one tree in one walk of its branches.
	/** tree is what generateTree(radialSegments, seed, addLeaves, cutoffLevel) gives and twin
	what generateTree(twinSegments, seed, false, twinCutoffLevel) gives, to the byte; the
	caller drops both. */
	void generateTreePair(s32 seed, s32 radialSegments, bool addLeaves, s32 cutoffLevel,
		s32 twinSegments, s32 twinCutoffLevel, STreeMesh*& tree, STreeMesh*& twin);

	//! Grows the branches of the tree generateTree would grow, keeping only their measure.
	/** The box and the vertex count are exactly those of generateTree's mesh buffer for the
	same seed, segments and cut-off level; no leaves are made and nothing is allocated.
	\return the vertex count; box receives the bounding box. */
	u32 measureTree(s32 radialSegments, s32 seed, s32 cutoffLevel, core::aabbox3df& box);

	//! Grows one branch in the frame transform, with everything that grows from it.
	void appendBranch(const core::matrix4& transform, SBranch* branch, f32 lengthFactor,
		f32 radiusFactor, s32 branchLevel, CMeshBuffer<video::S3DVertex>* buffer,
		core::array<STreeLeaf>& leaves);

	//! The manager it was made with: not grabbed, never used; the tree nodes use their own.
	ISceneManager* SceneManager;
	bool AddLeaves;
	core::list<SBranch*> Branches;
	s32 RootIdRef;
	s32 RadialSegments;
	s32 Levels;
	s32 CutoffLevel;
	s32 Seed;
	s32 LeafSeed;

private:

	//! The records the loader has opened and not yet committed.
	struct SOpenRecords
	{
		SOpenRecords() : Branch(0), Child(0), Leaf(0) {}

		SBranch* Branch;
		SBranchChild* Child;
		SBranchLeaf* Leaf;
	};

	//! Acts on one start tag of a design document.
	void readStartTag(io::IXMLReader* reader, const wchar_t* name, SOpenRecords& open);

	//! Commits the container that an end tag closes.
	void readEndTag(const wchar_t* name, SOpenRecords& open);

	//! What the children of one branch need to know about it.
	struct SBranchGrowth
	{
		f32 Length;       //!< drawn length times the length factor
		f32 RadiusFactor; //!< radius factor at the base
		f32 TipFactor;    //!< radius factor at the tip
	};

	//! Grows the branches of one child description.
	void appendChildren(const core::matrix4& transform, const SBranchChild& child,
		const SBranchGrowth& parent, f32 lengthFactor, s32 branchLevel,
		CMeshBuffer<video::S3DVertex>* buffer, core::array<STreeLeaf>& leaves);

	//! Makes the leaves of one leaf description.
	void appendLeaves(const core::matrix4& transform, const SBranchLeaf& leaf,
		f32 branchLength, s32 branchLevel, core::array<STreeLeaf>& leaves);

	//! Reused by every generateTree; their capacity outlives the call.
	CMeshBuffer<video::S3DVertex> Scratch;
	core::array<STreeLeaf> ScratchLeaves;

	//! Starts the draw counters and grows the branches into Scratch and ScratchLeaves.
	void growIntoScratch(s32 radialSegments, s32 seed, bool addLeaves, s32 cutoffLevel,
		SBranch* trunk, const core::aabbox3df& startBox);

	//! The cosine and sine of each ring angle of a cylinder with this many segments
	//! (segments + 1 of them), worked out once; 0 for rings too fine to keep.
	const core::vector2df* ringTurns(s32 segments);

	//! Ring turns by segment count, made when first asked for.
	core::array<core::array<core::vector2df> > RingTurns;

	//! While measuring, the branches' rings count and bound their vertices in Scratch
	//! without writing them.
	bool MeasureOnly;
	u32 MeasuredVertices;

	//! Child branches the current tree may still make; hostile designs ask for billions.
	s32 BranchesLeft;

	//! The ring segments of a branch at this level, for a model of radialSegments.
	s32 ringSegments(s32 radialSegments, s32 branchLevel) const;

	//! While generateTreePair grows, the second model's rings and where they go.
	bool GrowsTwin;
	s32 TwinSegments;
	s32 TwinCutoffLevel;
	CMeshBuffer<video::S3DVertex> TwinScratch;
};

//! Scales a vector to unit length unless it is too short to have a direction.
core::vector3df normalised(const core::vector3df& v);

//! Appends one tapered cylinder along the local Y axis of transform.
void BuildCylinder(core::array<video::S3DVertex>& vertices, core::array<u16>& indices,
	core::aabbox3df& box, f32 cylinderLength, f32 baseRadius, f32 tipRadius, s32 segments,
	const core::matrix4& transform, f32 vStart, f32 vEnd, video::SColor colorStart,
	video::SColor colorEnd, const core::vector2df* turns = 0);

//! Counts and bounds the vertices BuildCylinder would append, without making them.
/** The box grows exactly as BuildCylinder's; vertexCount stands for the size of its
vertex array and grows by what BuildCylinder would append (nothing once the 16-bit
indices would overflow). turns: the cosine and sine of each ring angle, or 0. */
void MeasureCylinder(u32& vertexCount, core::aabbox3df& box, f32 cylinderLength,
	f32 baseRadius, f32 tipRadius, s32 segments, const core::matrix4& transform,
	const core::vector2df* turns = 0);

} // end namespace scene
} // end namespace irr

#endif
