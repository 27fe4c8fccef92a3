#pragma once
// Where the living Vumos of the crowd stand, sorted into cells of the ground,
// so that a Vumo's step is checked against the few that stand near it and no
// two Vumos come closer than a body's width.
#include <irrlicht.h>

#include <list>
#include <vector>

class Vumo;

class CrowdSpace
{
public:
    //! Centre to centre, across the ground: two Vumos side by side, glove to
    //! glove (the arms reach 0.4 out). Less than the start row's one unit, so
    //! the row sets off freely.
    static constexpr float kPersonalSpace = 0.8f;

    //! Sorts the living Vumos by where they stand now. reach: the farthest any
    //! of them may move before the next sort, so that a moved one is still found.
    void sort(const std::list<Vumo*>& vumos, float reach);
    //! Whether the step of one Vumo from one point to another takes it into
    //! another Vumo's room: closer than kPersonalSpace and closer than it was.
    //! A step that leaves a crowd is never refused, so a crowd can part.
    bool crowds(const Vumo& walker, const irr::core::vector3df& from,
                const irr::core::vector3df& to) const;

private:
    static int cellOf(float coordinate);

    float reach = 0.0f;
    std::vector<int> cellStarts; // first index into members of each cell, and one past the last
    std::vector<Vumo*> members;  // the living Vumos, cell by cell
};
