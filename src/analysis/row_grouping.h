// Row grouping for InvertInPlace: rows that form systems of their own are
// stored together while the elimination runs. Internal to the analysis.
#pragma once

#include "analysis/column_kernels.h"

namespace planeframe {

// Rows that no entry couples, directly or through other rows, form systems
// of their own: along a straight beam, for instance, the axial freedoms and
// the bending ones. An update never mixes them unless an infinity or NaN
// multiplies a zero, and then the step is done in full anyway; and any order
// of the rows in memory gives the same bits. So each group's rows are stored
// together meanwhile, which makes their multipliers one run instead of many
// short ones.
//
// Fills place[i], the array row of block row i, with the groups of coupled
// rows one after the other, in the order of their first rows, each in
// ascending order. Returns false, leaving place as it is, when all rows form
// one group. The couplings are read from the lower triangle only, which for a
// symmetric pattern holds them all; for any other pattern the grouping is
// merely less apt.
bool GroupRowsByCoupling(const double* a, long leadingDimension, int n, int* place);

// Row i of every column of the leading n x n block becomes its row from[i].
void GatherRows(const ColumnKernels& kernels, double* a, long leadingDimension, int n,
                const int* from);

}  // namespace planeframe
