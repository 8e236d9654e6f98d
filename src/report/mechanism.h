// How an unstable structure moves: the mode that its stiffness does not
// resist (a vector of the null space of the free freedoms' stiffness), for
// the drawing of a structure that the analysis refused as unstable.
#pragma once

#include <vector>

#include "model/model_store.h"

namespace planeframe {

// The displacements (by global freedom, index g - 1 for g = 1..3 NodeCount)
// of a mode without stiffness of the assembled free block of
// s.GlobalStiffness (positions 1..FreeDofCount, by DofOrder): the block
// scaled to a unit diagonal and eliminated in double precision with
// complete pivoting; the first column whose pivot falls below 10^-9 of the
// largest (or the last pivot's, for a block only nearly singular) is set to
// one and the others solved for. Restrained freedoms are zero. Scaled so
// that the largest translation is 1 (positive). Empty for a structure
// without free freedoms or without a finite mode.
std::vector<double> FindMechanism(const ModelStore& s);

}  // namespace planeframe
