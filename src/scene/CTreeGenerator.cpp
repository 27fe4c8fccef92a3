#include "CTreeGenerator.h"

namespace irr
{
namespace scene
{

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
	CutoffLevel(0), Seed(0), LeafSeed(0)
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

void CTreeGenerator::loadFromXML(io::IXMLReader* reader)
{
	(void)reader;
}

STreeMesh* CTreeGenerator::generateTree(s32 radialSegments, s32 seed, bool addLeaves, s32 cutoffLevel)
{
	RadialSegments = radialSegments;
	Seed = seed;
	LeafSeed = seed;
	AddLeaves = addLeaves;
	CutoffLevel = cutoffLevel;
	STreeMesh* mesh = new STreeMesh();
	mesh->MeshBuffer = new CMeshBuffer<video::S3DVertex>();
	return mesh;
}

void CTreeGenerator::appendBranch(const core::matrix4&, SBranch*, f32, f32, s32,
	CMeshBuffer<video::S3DVertex>*, core::array<STreeLeaf>&)
{
}

f32 parseFloat(const wchar_t*& p)
{
	(void)p;
	return 0.0f;
}

SValueRange<f32> getValueRangeFloatFromXML(io::IXMLReader*)
{
	return SValueRange<f32>();
}

SValueRange<s32> getValueRangeIntFromXML(io::IXMLReader*)
{
	return SValueRange<s32>();
}

f64 hashNoise(s32)
{
	return 0.0;
}

f32 drawRange(const SValueRange<f32>& range, s32)
{
	return range.Min;
}

s32 drawRange(const SValueRange<s32>& range, s32)
{
	return range.Min;
}

void BuildCylinder(core::array<video::S3DVertex>&, core::array<u16>&, core::aabbox3df&, f32, f32,
	f32, s32, const core::matrix4&, f32, f32, video::SColor, video::SColor)
{
}

} // end namespace scene
} // end namespace irr
