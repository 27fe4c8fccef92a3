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

// The draws below are inline: a tree takes thousands of them as it grows.

//! Deterministic noise in (-1, 1] for a draw counter value.
inline f64 hashNoise(s32 n)
{
	// Unsigned arithmetic wraps like the 32-bit hash wants; signed overflow would not be defined.
	const u32 m = ((u32)n << 13) ^ (u32)n;
	const u32 k = (m * (m * m * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
	return 1.0 - k / 1073741824.0;
}

//! Resolves a float range with the draw counter value n.
inline f32 drawRange(const SValueRange<f32>& range, s32 n)
{
	if (range.IsValue)
		return range.Min;
	const f64 min = range.Min;
	const f64 max = range.Max;
	return (f32)(min + (max - min) * (hashNoise(n) + 1.0) * 0.5);
}

//! Resolves an integer range with the draw counter value n.
inline s32 drawRange(const SValueRange<s32>& range, s32 n)
{
	if (range.IsValue)
		return range.Min;
	const f64 min = range.Min;
	const f64 max = range.Max;
	// Truncation toward zero, not rounding to nearest: designs rely on the exact ends.
	return (s32)(min + (max - min) * (hashNoise(n) + 1.0) * 0.5 + 0.5);
}

} // end namespace scene
} // end namespace irr

#endif
