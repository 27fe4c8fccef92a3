#include "SValueRange.h"

#include <cwchar>

namespace irr
{
namespace scene
{

f32 parseFloat(const wchar_t*& p)
{
	while (*p == L',' || *p == L';' || *p == L' ' || *p == L'\t')
		++p;

	core::stringw token;
	while (*p && *p != L',' && *p != L';' && *p != L' ' && *p != L'\t')
	{
		token.append(*p);
		++p;
	}

	f32 value = 0.0f;
	if (swscanf(token.c_str(), L"%f", &value) != 1)
		value = 0.0f;
	return value;
}

SValueRange<f32> getValueRangeFloatFromXML(io::IXMLReader* reader)
{
	if (reader->getAttributeValue(L"value"))
		return SValueRange<f32>(reader->getAttributeValueAsFloat(L"value"));
	return SValueRange<f32>(reader->getAttributeValueAsFloat(L"min"),
		reader->getAttributeValueAsFloat(L"max"));
}

SValueRange<s32> getValueRangeIntFromXML(io::IXMLReader* reader)
{
	if (reader->getAttributeValue(L"value"))
		return SValueRange<s32>(reader->getAttributeValueAsInt(L"value"));
	return SValueRange<s32>(reader->getAttributeValueAsInt(L"min"),
		reader->getAttributeValueAsInt(L"max"));
}

f64 hashNoise(s32 n)
{
	// Unsigned arithmetic wraps like the 32-bit hash wants; signed overflow would not be defined.
	const u32 m = ((u32)n << 13) ^ (u32)n;
	const u32 k = (m * (m * m * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
	return 1.0 - k / 1073741824.0;
}

f32 drawRange(const SValueRange<f32>& range, s32 n)
{
	if (range.IsValue)
		return range.Min;
	const f64 min = range.Min;
	const f64 max = range.Max;
	return (f32)(min + (max - min) * (hashNoise(n) + 1.0) * 0.5);
}

s32 drawRange(const SValueRange<s32>& range, s32 n)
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
