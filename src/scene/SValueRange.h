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

//! Reads one number from a list separated by commas, semicolons, blanks or tabs; advances p.
f32 parseFloat(const wchar_t*& p);

//! Reads a float range from the attributes of the reader's current element.
SValueRange<f32> getValueRangeFloatFromXML(io::IXMLReader* reader);

//! Reads an integer range from the attributes of the reader's current element.
SValueRange<s32> getValueRangeIntFromXML(io::IXMLReader* reader);

//! Deterministic noise in (-1, 1] for a draw counter value.
f64 hashNoise(s32 n);

//! Resolves a float range with the draw counter value n.
f32 drawRange(const SValueRange<f32>& range, s32 n);

//! Resolves an integer range with the draw counter value n.
s32 drawRange(const SValueRange<s32>& range, s32 n);

} // end namespace scene
} // end namespace irr

#endif
