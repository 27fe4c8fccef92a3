#pragma once
// Where the living Vumos of the crowd stand, filed into cells of the ground,
// so that a Vumo's step is checked against the few that stand near it and no
// two Vumos come closer than a body's width. A Vumo is filed again after each
// step it takes; one that does not step this step costs nothing.
#include <irrlicht.h>

#include <vector>

class Vumo;

class CrowdSpace
{
public:
    //! Centre to centre, across the ground: two Vumos side by side, glove to
    //! glove (the arms reach 0.4 out). Less than the start row's one unit, so
    //! the row sets off freely.
    static constexpr float kPersonalSpace = 0.8f;

    CrowdSpace();

    //! Nobody stands anywhere; the storage stays for the next crowd.
    void clear();
    //! Files the Vumo with this index in the crowd under where it stands now
    //! (again after each of its steps).
    void place(int index, const Vumo& vumo);
    //! The Vumo with this index stands nowhere any more (it died).
    void leave(int index);
    //! Whether the step of one Vumo from one point to another takes it into
    //! another Vumo's room: closer than kPersonalSpace and closer than it was.
    //! A step that leaves a crowd is never refused, so a crowd can part.
    bool crowds(const Vumo& walker, const irr::core::vector3df& from,
                const irr::core::vector3df& to) const;

private:
    static int cellOf(float coordinate);
    static int cellAt(const irr::core::vector3df& position);

    // Each cell's members as a list through the arrays below, by crowd index
    // (-1 ends a list), so filing a Vumo again never allocates.
    std::vector<int> firstInCell;
    std::vector<int> next, previous, cell;
    std::vector<const Vumo*> members;
};
