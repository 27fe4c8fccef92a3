/*
 * Turns text into numbers for tree designs: parseFloat takes one entry per call from a separated
 * list, and the two XML readers build a fixed value or a range from the current element's
 * attributes.
 */
#include "SValueRange.h"

#include <cwchar>

namespace irr
{
namespace scene
{

f32 parseFloat(const wchar_t*& p)
{
	// Separators in a row count as one, so "1,,2" yields 1 and then 2.
	while (*p == L',' || *p == L';' || *p == L' ' || *p == L'\t')
		++p;

	core::stringw token;
	while (*p && *p != L',' && *p != L';' && *p != L' ' && *p != L'\t')
	{
		token.append(*p);
		++p;
	}

	f32 value = 0.0f;
	// Text that is no number gives 0, as does the empty token at the end of the list, where p
	// stays on the terminator.
	if (swscanf(token.c_str(), L"%f", &value) != 1)
		value = 0.0f;
	return value;
}

SValueRange<f32> getValueRangeFloatFromXML(io::IXMLReader* reader)
{
	// A "value" attribute wins: "min" and "max" are then not read.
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

} // end namespace scene
} // end namespace irr
