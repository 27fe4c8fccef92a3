#ifndef __S_VALUE_RANGE_H_INCLUDED__
#define __S_VALUE_RANGE_H_INCLUDED__

#include <irrlicht.h>

namespace irr
{
namespace scene
{

//! A design value that is either fixed or drawn between two ends per tree.
/** Min may be greater than Max; the draw then runs from Min down towards Max. */
template <class T>
struct SValueRange
{
	SValueRange() : IsValue(true), Min(0), Max(0) {}

	//! A fixed value.
	explicit SValueRange(T value) : IsValue(true), Min(value), Max(0) {}

	//! A range drawn between min and max.
	SValueRange(T min, T max) : IsValue(false), Min(min), Max(max) {}

	bool IsValue;
	T Min;
	T Max;
};

} // end namespace scene
} // end namespace irr

#endif
