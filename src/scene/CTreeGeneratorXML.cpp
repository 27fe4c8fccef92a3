// Reading a tree design document into branch types.
#include "CTreeGenerator.h"

#include <cwchar>

namespace irr
{
namespace scene
{

namespace
{

//! Whether an element's start tag names this element.
bool isNamed(const wchar_t* name, const wchar_t* wanted)
{
	return wcscmp(name, wanted) == 0;
}

//! Sets a branch type's own parameter; other elements are misplaced here and ignored.
void readBranchParameter(io::IXMLReader* reader, const wchar_t* name, CTreeGenerator::SBranch& branch)
{
	if (isNamed(name, L"length"))
		branch.Length = getValueRangeFloatFromXML(reader);
	else if (isNamed(name, L"radius"))
		branch.Radius = getValueRangeFloatFromXML(reader);
	else if (isNamed(name, L"radiusEnd"))
		branch.RadiusEnd = getValueRangeFloatFromXML(reader);
}

//! Sets a child description's parameter; other elements are ignored.
void readChildParameter(io::IXMLReader* reader, const wchar_t* name, CTreeGenerator::SBranchChild& child)
{
	if (isNamed(name, L"lengthScale"))
		child.LengthScale = getValueRangeFloatFromXML(reader);
	else if (isNamed(name, L"radiusScale"))
		child.RadiusScale = getValueRangeFloatFromXML(reader);
	else if (isNamed(name, L"relativeLevel"))
		child.RelativeLevel = getValueRangeIntFromXML(reader);
	else if (isNamed(name, L"levelRange"))
		child.LevelRange = getValueRangeIntFromXML(reader);
	else if (isNamed(name, L"position"))
		child.Position = getValueRangeFloatFromXML(reader);
	else if (isNamed(name, L"orientation"))
		child.Orientation = getValueRangeFloatFromXML(reader);
	else if (isNamed(name, L"pitch"))
		child.Pitch = getValueRangeFloatFromXML(reader);
	else if (isNamed(name, L"gravity"))
		child.Gravity = getValueRangeFloatFromXML(reader);
	else if (isNamed(name, L"count"))
		child.Count = getValueRangeIntFromXML(reader);
}

//! Sets a leaf description's parameter; other elements are ignored.
void readLeafParameter(io::IXMLReader* reader, const wchar_t* name, CTreeGenerator::SBranchLeaf& leaf)
{
	if (isNamed(name, L"roll"))
		leaf.Roll = getValueRangeFloatFromXML(reader);
	else if (isNamed(name, L"axis"))
	{
		const wchar_t* p = reader->getAttributeValueSafe(L"value");
		const f32 x = parseFloat(p);
		const f32 y = parseFloat(p);
		const f32 z = parseFloat(p);
		leaf.HasAxis = true;
		leaf.Axis = normalised(core::vector3df(x, y, z));
	}
	else if (isNamed(name, L"anchor"))
		leaf.Anchor = getValueRangeFloatFromXML(reader);
	else if (isNamed(name, L"count"))
		leaf.Count = getValueRangeIntFromXML(reader);
	else if (isNamed(name, L"width"))
		leaf.Width = getValueRangeFloatFromXML(reader);
	else if (isNamed(name, L"height"))
		leaf.Height = getValueRangeFloatFromXML(reader);
	else if (isNamed(name, L"scale"))
		leaf.Scale = getValueRangeFloatFromXML(reader);
	else if (isNamed(name, L"position"))
		leaf.Position = getValueRangeFloatFromXML(reader);
	else if (isNamed(name, L"levelRange"))
		leaf.LevelRange = getValueRangeIntFromXML(reader);
	else if (isNamed(name, L"red"))
		leaf.Red = getValueRangeIntFromXML(reader);
	else if (isNamed(name, L"green"))
		leaf.Green = getValueRangeIntFromXML(reader);
	else if (isNamed(name, L"blue"))
		leaf.Blue = getValueRangeIntFromXML(reader);
	else if (isNamed(name, L"alpha"))
		leaf.Alpha = getValueRangeIntFromXML(reader);
}

} // end anonymous namespace

void CTreeGenerator::loadFromXML(io::IXMLReader* reader)
{
	if (!reader)
		return;

	RootIdRef = -1;
	SOpenRecords open;

	while (reader->read())
	{
		const io::EXML_NODE type = reader->getNodeType();
		if (type != io::EXN_ELEMENT && type != io::EXN_ELEMENT_END)
			continue;
		const wchar_t* name = reader->getNodeName();
		if (!name)
			name = L"";

		if (type == io::EXN_ELEMENT)
			readStartTag(reader, name, open);
		else
			readEndTag(name, open);
	}

	// Whatever is still open at the end was never finished: it is not part of the design.
	delete open.Leaf;
	delete open.Child;
	delete open.Branch;
}

void CTreeGenerator::readStartTag(io::IXMLReader* reader, const wchar_t* name, SOpenRecords& open)
{
	const bool inBranch = open.Branch && !open.Child && !open.Leaf;
	const bool inChild = open.Branch && open.Child && !open.Leaf;
	const bool inLeaf = open.Branch && open.Leaf && !open.Child;

	if (isNamed(name, L"branch") && !open.Branch && !open.Leaf)
	{
		open.Branch = new SBranch();
		if (reader->getAttributeValue(L"id"))
			open.Branch->Id = reader->getAttributeValueAsInt(L"id");
	}
	else if (isNamed(name, L"child") && inBranch)
	{
		open.Child = new SBranchChild();
		if (reader->getAttributeValue(L"ref"))
			open.Child->Ref = reader->getAttributeValueAsInt(L"ref");
		if (reader->getAttributeValue(L"level"))
			open.Child->RelativeLevel = SValueRange<s32>(reader->getAttributeValueAsInt(L"level"));
	}
	else if (isNamed(name, L"leaf") && inBranch)
	{
		open.Leaf = new SBranchLeaf();
		if (reader->getAttributeValue(L"level"))
			open.Leaf->LevelRange = SValueRange<s32>(reader->getAttributeValueAsInt(L"level"));
	}
	else if (isNamed(name, L"root") && !open.Branch && !open.Child && !open.Leaf)
	{
		// "ref" is read even when absent, which selects id 0.
		RootIdRef = reader->getAttributeValueAsInt(L"ref");
		if (reader->getAttributeValue(L"levels"))
			Levels = reader->getAttributeValueAsInt(L"levels");
	}
	else if (inBranch)
		readBranchParameter(reader, name, *open.Branch);
	else if (inChild)
		readChildParameter(reader, name, *open.Child);
	else if (inLeaf)
		readLeafParameter(reader, name, *open.Leaf);
}

void CTreeGenerator::readEndTag(const wchar_t* name, SOpenRecords& open)
{
	// A container closes only on its own end tag; an empty-element tag leaves it open,
	// and an open child or leaf outlives the end of its branch.
	if (isNamed(name, L"branch") && open.Branch)
	{
		Branches.push_back(open.Branch);
		open.Branch = 0;
	}
	else if (isNamed(name, L"child") && open.Branch && open.Child)
	{
		open.Branch->Children.push_back(*open.Child);
		delete open.Child;
		open.Child = 0;
	}
	else if (isNamed(name, L"leaf") && open.Branch && open.Leaf)
	{
		open.Branch->Leaves.push_back(*open.Leaf);
		delete open.Leaf;
		open.Leaf = 0;
	}
}

} // end namespace scene
} // end namespace irr
