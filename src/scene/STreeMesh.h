#ifndef __S_TREE_MESH_H_INCLUDED__
#define __S_TREE_MESH_H_INCLUDED__

#include <irrlicht.h>

namespace irr
{
namespace scene
{

//! One generated leaf, in the tree's model space.
struct STreeLeaf
{
	core::vector3df Position;
	video::SColor Color;
	core::vector3df Axis; //!< unit axis of an axis-aligned leaf, else (0,0,0)
	bool HasAxis;
	core::dimension2df Size;
	f32 Roll; //!< degrees
};

//! The result of one tree generation: all branches in one buffer, and the leaves.
class STreeMesh : public IReferenceCounted
{
public:
	STreeMesh() : MeshBuffer(0) {}

	virtual ~STreeMesh()
	{
		if (MeshBuffer)
			MeshBuffer->drop();
	}

	CMeshBuffer<video::S3DVertex>* MeshBuffer;
	core::array<STreeLeaf> Leaves;
};

} // end namespace scene
} // end namespace irr

#endif
