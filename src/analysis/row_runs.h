// The run finder of InvertInPlace: the multipliers of a pivot column and
// the runs of rows where they are not zero, over which the column kernels
// then update the other columns. Internal to the analysis.
#pragma once

#include "analysis/column_kernels.h"

namespace planeframe {

// The rows whose multipliers are not zero are found in blocks of RunBlock
// rows from row 0, and runs cover whole blocks (the last one cut at n): the
// zero multipliers inside a block are updated with the others, which
// subtracts zeros and keeps the lanes full. Rows k and k + 1 may lie in the
// runs too: the kernels' values there are replaced.
constexpr int RunBlock = 4;

// The multipliers f[i] = column[i] rounded to PivotReal, i = 0..n-1, and,
// with FindRuns, the runs of the rows where they are not zero; the column
// then takes its values once its step is done, column[i] = -(f[i] * scale).
// Returns false, with runs unspecified, when some multiplier is not finite:
// poison turns NaN, as an infinity or NaN times 0.0 is NaN. (Two
// single-precision multipliers never overflow their double sum; two huge
// double ones may, and then merely send the step to the full update.)
template <typename PivotReal, bool FindRuns>
bool TakeMultipliers(double* column, int n, double scale, double* f, RowRuns& runs);

// The runs that cover the rows of x or y (runs apart by little join into one).
void UniteRowRuns(const RowRuns& x, const RowRuns& y, RowRuns& both);

}  // namespace planeframe
