// The frame model: what a model file says about a plane frame, beside the
// legacy store of "input.dat" (model/model_store.h) and far wider than it:
// supports per freedom (fixed, free, spring, in axes turned by an angle),
// sections and materials by name, moment hinges at member ends, load cases
// with nodal, point, distributed, temperature and self-weight loads and
// settlements, combinations of the cases and envelopes of the combinations.
// No limit on its size but memory.
//
// Plain data. Nodes, members and cases are numbered by their place in their
// lists: node n is nodes[n - 1], as in "input.dat"; a member names its end
// nodes, a load its node or member, by those numbers. Sections, materials,
// cases and combinations are named, and referred to by name.
//
// Every value is in the model's units (FrameUnits): forces in tf, kN or N,
// lengths in m or mm, and what is made of them (moments, line loads,
// stiffnesses, E) in the same; angles in degrees counterclockwise, and
// temperatures in kelvin (a change of one degree Celsius). Global axes: x to
// the right, y upwards, rotation counterclockwise. Member axes: x from end i
// to end j, y a quarter turn counterclockwise from x.
#pragma once

#include <string>
#include <vector>

namespace planeframe {

enum class FrameForceUnit { TonneForce, Kilonewton, Newton };  // "tf", "kN", "N"
enum class FrameLengthUnit { Metre, Millimetre };               // "m", "mm"

struct FrameUnits {
  FrameForceUnit force = FrameForceUnit::TonneForce;
  FrameLengthUnit length = FrameLengthUnit::Metre;
};

// How a support holds one freedom of its node.
enum class Restraint { Free, Fixed, Spring };

struct FreedomSupport {
  Restraint restraint = Restraint::Free;
  double stiffness = 0.0;  // Spring only: force/length (u, v), moment/radian (r)
};

// A node and its support. The support's axes are the global axes turned
// counterclockwise by angle: a roller on a plane inclined at 30 degrees is
// angle 30 with u free (along the plane), v fixed (across it) and r free.
// Reactions and settlements of the node are given in those axes.
struct FrameNode {
  double x = 0.0;
  double y = 0.0;
  double supportAngle = 0.0;    // degrees
  FreedomSupport support[3];    // u, v, r in the support's axes
};

struct FrameSection {
  std::string name;
  double area = 0.0;          // A
  double inertia = 0.0;       // I
  double depth = 0.0;         // h, for a temperature gradient; 0: not given
};

struct FrameMaterial {
  std::string name;
  double modulus = 0.0;         // E
  double expansion = 0.0;       // alpha, per kelvin, for temperature; 0: not given
  double unitWeight = 0.0;      // force per volume, for self-weight; 0: not given
};

// What holds a member's end to its node: rigidly, or by a moment hinge.
enum class EndRelease { Rigid, Hinge };

struct FrameMember {
  int i = 0;                     // start node, 1-based
  int j = 0;                     // end node, 1-based
  int section = 0;               // index into FrameModel::sections, 0-based
  int material = 0;              // index into FrameModel::materials, 0-based
  EndRelease releases[2] = {EndRelease::Rigid, EndRelease::Rigid};  // at i, at j
};

struct NodalLoad {
  int node = 0;        // 1-based
  double fx = 0.0;     // force along global x
  double fy = 0.0;     // force along global y
  double moment = 0.0; // counterclockwise
};

// The direction a member load acts in.
enum class LoadDirection { GlobalX, GlobalY, LocalX, LocalY };

// A load on a member at a distance along it, measured from end i on the
// member's length.
enum class MemberLoadKind {
  PointForce,   // value at `from`, along `direction`
  PointMoment,  // value at `from`, counterclockwise; direction unused
  Distributed,  // from `from` to `to`, intensity `start` at `from` to `end` at `to`,
                // linear between: uniform, partial or trapezoidal
};

struct MemberLoad {
  int member = 0;                    // 1-based
  MemberLoadKind kind = MemberLoadKind::Distributed;
  LoadDirection direction = LoadDirection::GlobalY;
  // Distributed only: the intensity is per length of the member's
  // projection across the direction (a global direction only: for GlobalY
  // per horizontal length |dx|, for GlobalX per vertical length |dy|)
  // instead of per length of the member.
  bool projected = false;
  double from = 0.0;                 // distance from end i
  double to = 0.0;                   // Distributed: end of the loaded length
  double start = 0.0;                // force (PointForce), moment (PointMoment),
                                     // intensity at `from` (Distributed)
  double end = 0.0;                  // Distributed: intensity at `to`
};

// A change of temperature along a whole member: uniform through the depth
// (the member lengthens by alpha * uniform per unit length), and a
// difference between its faces, the face on the member's +y side minus the
// face on its -y side (the member bends by alpha * gradient / depth).
struct TemperatureLoad {
  int member = 0;          // 1-based
  double uniform = 0.0;    // kelvin
  double gradient = 0.0;   // kelvin, top (+y) face minus bottom (-y) face
};

// A prescribed displacement of a fixed freedom, in its support's axes.
struct Settlement {
  int node = 0;            // 1-based
  int freedom = 0;         // 0 u, 1 v, 2 r
  double value = 0.0;      // length, or radians for r
};

enum class LoadCaseKind { Dead, Live, Snow, Wind, Seismic, Other };

struct LoadCase {
  std::string name;
  LoadCaseKind kind = LoadCaseKind::Other;
  std::vector<NodalLoad> nodalLoads;
  std::vector<MemberLoad> memberLoads;
  std::vector<TemperatureLoad> temperatureLoads;
  std::vector<Settlement> settlements;
  // The members' own weight, unit weight times A per length of member,
  // times this factor, along global -y (0: none).
  double selfWeightFactor = 0.0;
};

struct CombinationTerm {
  int loadCase = 0;        // index into FrameModel::loadCases, 0-based
  double factor = 0.0;
};

struct Combination {
  std::string name;
  std::vector<CombinationTerm> terms;  // in the order the file gives them
};

// The largest and smallest of every result over chosen combinations.
struct Envelope {
  std::string name;
  std::vector<int> combinations;       // indices into FrameModel::combinations, 0-based
};

// What a model converted from "input.dat" keeps that the analysis does not
// need, so that it converts back byte for byte: the two load titles' stored
// bytes (Shift_JIS, LoadTitleLength of them, padded as read).
struct LegacyTitles {
  bool present = false;
  std::string nodalLoadTitle;
  std::string memberLoadTitle;
};

struct FrameModel {
  std::string title;                   // free text, UTF-8
  FrameUnits units;
  std::vector<FrameNode> nodes;
  std::vector<FrameSection> sections;
  std::vector<FrameMaterial> materials;
  std::vector<FrameMember> members;
  std::vector<LoadCase> loadCases;
  std::vector<Combination> combinations;
  std::vector<Envelope> envelopes;
  LegacyTitles legacy;
};

}  // namespace planeframe
