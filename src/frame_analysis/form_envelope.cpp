/*
 * Reduces the solved combinations that an envelope names to their largest and smallest values,
 * remembering which combination gave each. Node results and whole-member extremes are compared
 * directly, while values along a member first need a common list of stations, since combinations
 * may break it at different places. Comparison starts from the first chosen combination, so at
 * least one must be chosen, and all must cover the same nodes and members.
 */
#include "frame_analysis/form_envelope.h"

#include <algorithm>
#include <span>

#include "frame_analysis/member_diagram.h"

namespace planeframe {
namespace {

// Both bounds begin at a real value, so a quantity that stays negative does not get a false
// maximum of zero.
EnvelopeValue StartAt(double value, int combination) {
  return {value, value, combination, combination};
}

void Offer(EnvelopeValue& e, double max, double min, int combination) {
  // Strict comparisons leave a tie with the combination offered earlier: 5 from combination 2,
  // then 5 from combination 0, stays with 2.
  if (max > e.max) {
    e.max = max;
    e.maxCombination = combination;
  }
  if (min < e.min) {
    e.min = min;
    e.minCombination = combination;
  }
}

// A station: its x, and whether it takes the value just before x.
struct Station {
  double x;
  bool before;
};

// The stations of member m over the envelope's combinations.
void ListStations(const Envelope& envelope, const std::vector<FrameResult>& combinations,
                  std::size_t m, std::vector<double>& breaks, std::vector<Station>& stations) {
  breaks.clear();
  double length = 0.0;
  for (const int c : envelope.combinations) {
    const std::span<const MemberPiece> pieces = combinations[c].memberDiagrams[m].pieces;
    for (std::size_t k = 1; k < pieces.size(); ++k) breaks.push_back(pieces[k].x0);
    length = pieces.back().x1;
  }
  if (breaks.size() > 1) {
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  }

  stations.clear();
  stations.push_back({0.0, false});
  std::size_t next = 0;
  for (int k = 1; k <= EnvelopeIntervals; ++k) {
    // The last point is length itself, as the product and quotient could round to a neighbouring
    // number and miss the end.
    const double even = k == EnvelopeIntervals ? length : length * k / EnvelopeIntervals;
    // Merges two ascending lists. With length 10, a breakpoint at 4 goes in twice at k = 4 and the
    // even point is then skipped; one at 2.5 goes in twice between 2 and 3.
    for (; next < breaks.size() && breaks[next] <= even; ++next) {
      stations.push_back({breaks[next], true});
      stations.push_back({breaks[next], false});
    }
    if (stations.back().x != even) stations.push_back({even, true});
  }
}

}  // namespace

void FormEnvelope(const Envelope& envelope, const std::vector<FrameResult>& combinations,
                  EnvelopeResult& result) {
  result.name = envelope.name;
  const std::vector<int>& chosen = envelope.combinations;
  const FrameResult& first = combinations[chosen.front()];
  const std::size_t nodeCount = first.displacements.size();
  const std::size_t memberCount = first.memberEndForces.size();

  result.displacements.resize(nodeCount);
  result.reactions.resize(nodeCount);
  for (std::size_t n = 0; n < nodeCount; ++n) {
    for (int k = 0; k < 3; ++k) {
      EnvelopeValue& d = result.displacements[n][k];
      EnvelopeValue& r = result.reactions[n][k];
      d = StartAt(first.displacements[n][k], chosen.front());
      r = StartAt(first.reactions[n][k], chosen.front());
      for (const int c : chosen) {
        Offer(d, combinations[c].displacements[n][k], combinations[c].displacements[n][k], c);
        Offer(r, combinations[c].reactions[n][k], combinations[c].reactions[n][k], c);
      }
    }
  }

  // Room for every station at once: the ends and the even points between,
  // and both sides of every breakpoint of every combination.
  std::size_t stationBound = memberCount * (EnvelopeIntervals + 1);
  for (const int c : chosen) {
    // A diagram has one piece more than it has inner breakpoints: 3 pieces give 2 breakpoints and
    // so up to 4 stations.
    stationBound += 2 * (combinations[c].memberDiagrams.items.size() - memberCount);
  }
  result.memberStations.items.reserve(stationBound);
  result.memberStations.rowStart.reserve(memberCount + 1);
  result.memberExtremes.resize(memberCount);
  std::vector<double> breaks;
  std::vector<Station> stations;
  for (std::size_t m = 0; m < memberCount; ++m) {
    ListStations(envelope, combinations, m, breaks, stations);
    std::vector<EnvelopeStation>& all = result.memberStations.items;
    const std::size_t begin = all.size();
    all.resize(begin + stations.size());
    result.memberStations.EndRow();
    // Taken after the resize, this view holds because items does not grow again until the next
    // member.
    const std::span<EnvelopeStation> out(all.data() + begin, stations.size());
    for (std::size_t s = 0; s < stations.size(); ++s) out[s].x = stations[s].x;
    // Combination by combination along the stations, in order of x: the
    // piece that holds each station is found by walking on.
    for (std::size_t k = 0; k < chosen.size(); ++k) {
      const int c = chosen[k];
      const std::span<const MemberPiece> pieces = combinations[c].memberDiagrams[m].pieces;
      std::size_t at = 0;
      for (std::size_t s = 0; s < stations.size(); ++s) {
        const double x = stations[s].x;
        // With pieces 0 to 4 and 4 to 10, the station before 4 stays on the first and its twin
        // moves to the second. The index does not step back, so the before station has to come
        // first.
        if (stations[s].before) {
          while (at + 1 < pieces.size() && pieces[at].x1 < x) ++at;
        } else {
          while (at + 1 < pieces.size() && pieces[at].x1 <= x) ++at;
        }
        const SectionValues v = SectionValuesOn(pieces[at], x);
        EnvelopeStation& station = out[s];
        if (k == 0) {
          station.N = StartAt(v.N, c);
          station.V = StartAt(v.V, c);
          station.M = StartAt(v.M, c);
        } else {
          Offer(station.N, v.N, v.N, c);
          Offer(station.V, v.V, v.V, c);
          Offer(station.M, v.M, v.M, c);
        }
      }
    }
    std::array<EnvelopeValue, 3>& extremes = result.memberExtremes[m];
    // The extremes come from the combinations' own, not from the stations, because a peak may lie
    // between two stations.
    const MemberExtremeValues& e0 = combinations[chosen.front()].memberExtremes[m];
    extremes = {StartAt(e0.N.max, chosen.front()), StartAt(e0.V.max, chosen.front()),
                StartAt(e0.M.max, chosen.front())};
    extremes[0].min = e0.N.min;
    extremes[1].min = e0.V.min;
    extremes[2].min = e0.M.min;
    for (const int c : chosen) {
      const MemberExtremeValues& e = combinations[c].memberExtremes[m];
      Offer(extremes[0], e.N.max, e.N.min, c);
      Offer(extremes[1], e.V.max, e.V.min, c);
      Offer(extremes[2], e.M.max, e.M.min, c);
    }
  }
}

}  // namespace planeframe
