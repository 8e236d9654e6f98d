// The figures of the frame itself, as descriptions (figure.h): the
// structure with its supports and loads, and the support reactions. The
// diagrams of a solved frame are in diagrams.h.
#pragma once

#include <string>

#include "model/model_store.h"
#include "report/drawing_options.h"
#include "report/figure.h"
#include "report/figure_view.h"

namespace planeframe {

// The freedom that an unstable structure cannot hold, marked on the
// structure with the message beside it; node 0 marks nothing.
struct UnstableMark {
  int node = 0;
  int freedom = 0;  // 1 u, 2 v, 3 rotation
  std::string message;
};

// The message of an unstable structure's mark in the page's language:
// planeframe's own in English, its words in Japanese.
std::string UnstableMessage(const UnstableMark& mark, Language language);

// The mark of the freedom at which the solution of s broke down
// (Solution.failedPosition), with planeframe's message for it; node 0 when
// it did not.
UnstableMark UnstableMarkOf(const ModelStore& s);

// Members with their numbers, nodes with their numbers, the supports by
// their restraint codes, the nodal loads (NodalLoads) and the member loads;
// for an unstable structure (a mark), the freedom marked with its message
// and the mode in which it moves without deforming drawn displaced
// (FindMechanism, from the assembled s.GlobalStiffness).
Figure DescribeStructure(const ModelStore& s, const UnstableMark& mark, const DrawingOptions& options);

// Where the frame lies on the structure's figure (and the numbering's):
// the mapping of the model's global axes onto its page units, so that a
// front end can place a point of the model on the drawing and back.
FigureView StructureView(const ModelStore& s);

// Whether the node and member numbers would crowd the structure's figure:
// they then have a figure of their own (DescribeNumbering) and the other
// figures show the nodes as dots.
bool NumbersNeedOwnFigure(const ModelStore& s);
Figure DescribeNumbering(const ModelStore& s, const DrawingOptions& options);

// The frame with the reaction at every restrained freedom as an arrow (a
// curved one for a moment) pointing the way it acts, with its magnitude;
// reactions that the table prints as zero are not drawn.
Figure DescribeReactions(const ModelStore& s, const DrawingOptions& options);

}  // namespace planeframe
