#include "HuxSurfaceGeneration.h"

#include "HuxBranchQueue.h"
#include "HuxHorizonIndex.h"
#include "HuxHorizonLookup.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <array>
#include <cmath>

namespace Kalvor {

namespace {

// Whether the lookup of kind k finds nothing for a point of this kind (the
// two diagonal kinds do not step into each other).
bool diagonalPair(int from, int to) { return (from == 2 && to == 3) || (from == 3 && to == 2); }

// Where a step from point i of a horizon of kind from towards kind to
// lands on the same horizon (maybe outside it).
int stepTarget(int from, int to, int i, int stride)
{
  const bool reversed = (from == 3 && to == 1) || (from == 1 && to == 2);
  return reversed ? i - stride : i + stride;
}

// stepToNeighbourHorizon on the two lists it reads.
void stepBetweenLists(const QList<HuxHorizon>& fromList, const QList<HuxHorizon>& toList, int from, int to,
                      int stride, int& horizon, int& point, const HuxLineGrid& grid, const HuxHorizonIndex* index);

// Shared settings and the mutable state of one call.
struct Generation {
  HuxHorizonsByKind& horizons;
  const HuxSurfGenCriteria& criteria;
  const int* il;
  const int* xl;
  HuxLineGrid grid;
  int stride;
  int snapMode;
  std::vector<HuxSurface>& output;
  unsigned int& counter;
  QMutex counterMutex;
  // Per kind; empty when the lookups scan the lists instead.
  std::vector<HuxHorizonIndex> index;
  // The four lists, looked up once (the map's subscript costs more than the work at a point).
  std::array<QList<HuxHorizon>*, 4> lists{};
  // Per horizon index, zero between uses: counts of the candidates (lists only shrink).
  std::vector<int> counts;
  // With the index, per kind and horizon number: where the horizon's points
  // lie and how many. One read finds a point where the list's takes three
  // dependent ones (list node, horizon, point block), each a likely miss.
  std::array<std::vector<const HuxPoint*>, 4> pointsOf;
  std::array<std::vector<int>, 4> sizeOf;

  // One cycle.
  QMap<int, HuxSurface> surfaces;
  std::array<std::set<int>, 4> visited;
  std::array<std::set<int>, 4> accepted;
  int start[4] = {0, -1, -1, -1};

  bool onBorder(const HuxPoint& p) const
  {
    return p.iline() == il[0] || p.iline() == il[1] || p.crossline() == xl[0] || p.crossline() == xl[1];
  }
  // Whether a horizon of the kind has to end at the point's position.
  bool endsHere(int kind, const HuxPoint& p) const
  {
    if (kind == 0)
      return p.crossline() == xl[0] || p.crossline() == xl[1];
    if (kind == 1)
      return p.iline() == il[0] || p.iline() == il[1];
    return onBorder(p);
  }
  // Corners where a diagonal of the kind is a single trace.
  bool singleTraceCorner(int kind, const HuxPoint& p) const
  {
    const int a = p.iline(), b = p.crossline();
    if (kind == 2)
      return (a == il[0] && b == xl[1]) || (a == il[1] && b == xl[0]);
    return (a == il[0] && b == xl[0]) || (a == il[1] && b == xl[1]);
  }

  QList<HuxHorizon>& of(int kind) const { return *lists[std::size_t(kind)]; }
  const HuxHorizonIndex* indexOf(int kind) const
  {
    return index.empty() ? nullptr : &index[std::size_t(kind)];
  }
  int find(int kind, const HuxPoint& p, int* h) const
  {
    const QList<HuxHorizon>& list = *lists[std::size_t(kind)];
    if (index.empty())
      return findPointInHorizons(kind, p.iline(), p.crossline(), p.time(), list, h, grid);
    return index[std::size_t(kind)].find(p.iline(), p.crossline(), p.time(), list, h);
  }

  // With the index, the point of horizon h of the kind, through the tables above.
  const HuxPoint& pointOf(int kind, int h, int i) const { return pointsOf[std::size_t(kind)][std::size_t(h)][i]; }

  // With the index, asks memory for the cells a kind-m pass reads at point
  // p: the other kinds' at p, and kind m's one stride along the lines around
  // p, where steps from the other kinds land.
  void prefetchCells(int m, const HuxPoint& p) const
  {
    for (int k = 0; k < 4; ++k)
      if (k != m)
        index[std::size_t(k)].prefetch(p.iline(), p.crossline());
    const int dI = stride * il[2], dX = stride * xl[2];
    const HuxHorizonIndex& own = index[std::size_t(m)];
    for (int a = p.iline() - dI; a <= p.iline() + dI; a += std::max(1, dI)) {
      own.prefetch(a, p.crossline() - dX);
      own.prefetch(a, p.crossline() + dX);
    }
  }
  // The entries the other kinds' lookups at p read (their cells asked for before).
  void prefetchEntries(int m, const HuxPoint& p) const
  {
    for (int k = 0; k < 4; ++k)
      if (k != m)
        index[std::size_t(k)].prefetch(p.iline(), p.crossline(), p.time());
  }

  unsigned int takeNumber()
  {
    QMutexLocker lock(&counterMutex);
    return counter++;
  }
  void finish(HuxSurface& s, const QString& name)
  {
    s.setName(name.toStdString());
    s.deltaInline = stride * il[2];
    s.deltaCrossline = stride * xl[2];
    s.snapMode = snapMode;
    output.push_back(s);
  }
  void outputNamed(HuxSurface& s) { finish(s, QStringLiteral("surface%1").arg(takeNumber())); }
};

// State of one kind's pass.
struct Pass {
  int kind = 0;
  int direction = 0;
  HuxBranchQueue queue;
  std::vector<int> candidates; // of the horizon being visited, reused
  bool branch = false;
  std::set<int> branchVisited;
  HuxSurface pending;
};

// stepBetweenLists through the index and the point tables (from != to).
void stepIndexed(const Generation& g, int from, int to, int stride, int& horizon, int& point)
{
  const int j = stepTarget(from, to, point, stride);
  if (j < 0 || j >= g.sizeOf[std::size_t(from)][std::size_t(horizon)]) {
    point = -1;
    return;
  }
  const HuxPoint& p = g.pointOf(from, horizon, j);
  horizon = 0;
  point = -1;
  if (diagonalPair(from, to))
    return;
  point = g.index[std::size_t(to)].find(p.iline(), p.crossline(), p.time(), g.of(to), &horizon);
}

// What a point of a kind-m pass finds in the other kinds: per kind the
// horizon and point (-1 none), and where the step back to kind m starts
// on that horizon (-1 outside it). None of it changes within a cycle but
// with the index, so a pass looks it up a few points ahead.
struct Lookups {
  int h[4];
  int p[4];
  int j[4];
};

void lookUp(const Generation& g, int m, int direction, const HuxPoint& p, Lookups& out)
{
  for (int k = 0; k < 4; ++k) {
    out.h[k] = 0;
    out.p[k] = out.j[k] = -1;
    if (k == m)
      continue;
    out.p[k] = g.find(k, p, &out.h[k]);
    if (out.p[k] < 0 || g.index.empty())
      continue;
    __builtin_prefetch(&g.pointOf(k, out.h[k], out.p[k])); // its type is read
    const int j = stepTarget(k, m, out.p[k], direction);
    if (j >= 0 && j < g.sizeOf[std::size_t(k)][std::size_t(out.h[k])]) {
      out.j[k] = j;
      __builtin_prefetch(&g.pointOf(k, out.h[k], j));
    }
  }
}

// With the index: asks for the entries of kind m that the steps of a point looked up read.
void prefetchSteps(const Generation& g, int m, const Lookups& found)
{
  for (int k = 0; k < 4; ++k)
    if (found.j[k] >= 0 && !diagonalPair(k, m)) {
      const HuxPoint& q = g.pointOf(k, found.h[k], found.j[k]);
      g.index[std::size_t(m)].prefetch(q.iline(), q.crossline(), q.time());
    }
}

// Step C: the connections of one point and the horizons it leads to.
void confirmPoint(Generation& g, Pass& pass, int t, int i, const Lookups& lookups, std::vector<int>& candidates)
{
  const int m = pass.kind;
  HuxPoint& p = g.of(m)[t].points()[i];
  if (p.type() == HuxPoint::Interior || g.endsHere(m, p))
    p.incrConnections();
  const bool indexed = !g.index.empty();
  const int* hks = lookups.h;
  const int* pks = lookups.p;
  int found[3];
  int foundCount = 0;
  for (int k = 0; k < 4; ++k) {
    if (k == m)
      continue;
    const int hk = hks[k], pk = pks[k];
    if (pk < 0) {
      if ((k == 2 || k == 3) && g.singleTraceCorner(k, p)) {
        p.incrConnections();
        p.incrConnections();
      }
      continue;
    }
    p.incrConnections();
    const HuxPoint& atK = indexed ? g.pointOf(k, hk, pk) : g.of(k)[hk].points()[pk];
    if (atK.type() == HuxPoint::Interior || g.endsHere(k, p))
      p.incrConnections();
    int h = hk, q = pk;
    if (indexed)
      stepIndexed(g, k, m, pass.direction, h, q);
    else
      stepBetweenLists(g.of(k), g.of(m), k, m, pass.direction, h, q, g.grid, nullptr);
    if (q < 0)
      continue;
    const bool fresh = pass.branch ? pass.branchVisited.count(h) == 0
                                   : !pass.queue.contains(h) && g.visited[std::size_t(m)].count(h) == 0;
    if (fresh)
      found[foundCount++] = h;
  }
  if (p.connections() >= g.criteria.minConnectionsP() && foundCount > 0) {
    candidates.insert(candidates.end(), found, found + foundCount);
    for (int f = 0; f < foundCount; ++f)
      g.accepted[std::size_t(m)].insert(found[f]);
  }
}

// Appends every stride-th well-connected point of a horizon that the surface lacks.
void addConnectedPoints(const Generation& g, const HuxHorizon& h, HuxSurface& s)
{
  for (int i = 0; i < h.size(); i += g.stride) {
    const HuxPoint& p = h.points()[i];
    if (p.connections() >= g.criteria.minConnectionsP() && s.indexOf(p) < 0)
      s.appendPoint(p);
  }
}

void visitBranchHorizon(Generation& g, Pass& pass, int t, std::vector<int>& candidates)
{
  const int m = pass.kind;
  HuxSurface& surface = g.surfaces[m];
  pass.queue.remove(t);
  if (g.visited[std::size_t(m)].count(t)) {
    for (const HuxPoint& p : pass.pending.points())
      if (p.connections() >= g.criteria.minConnectionsP() && surface.indexOf(p) < 0)
        surface.appendPoint(p);
    g.visited[std::size_t(m)].insert(pass.branchVisited.begin(), pass.branchVisited.end());
    candidates.clear();
  } else if (compareHorizonWithSurface(g.of(m)[t], surface) == 2) {
    candidates.clear();
  } else {
    addConnectedPoints(g, g.of(m)[t], pass.pending);
  }
}

// The most frequent candidate (first to reach the top count wins), or -1.
int nextHorizon(Generation& g, Pass& pass, const std::vector<int>& candidates)
{
  std::vector<int>& counts = g.counts;
  int best = -1, bestCount = 0;
  for (int c : candidates) {
    const int n = ++counts[std::size_t(c)];
    if (n > bestCount) {
      bestCount = n;
      best = c;
    }
  }
  for (int c : candidates)
    counts[std::size_t(c)] = 0;
  if (best < 0 || bestCount < g.criteria.minConnectionsH())
    return -1;
  if (!pass.branch || g.criteria.iterations() >= 3)
    for (int c : candidates)
      if (c != best)
        pass.queue.enqueue(c);
  return best;
}

// Where a pass goes when its chain ends: side branches, backwards, or the end.
int chainEnded(const Generation& g, Pass& pass)
{
  const int m = pass.kind;
  if (g.criteria.iterations() < 2) {
    pass.queue.clear();
  } else {
    pass.pending = HuxSurface();
    pass.branchVisited.clear();
    if (!pass.queue.isEmpty()) {
      pass.branch = true;
      return pass.queue.first();
    }
    pass.branch = false;
  }
  if (pass.direction > 0) {
    pass.direction = -g.stride;
    return g.start[m];
  }
  return -1;
}

// Step D.
void runPass(Generation& g, int m, int t)
{
  Pass pass;
  pass.kind = m;
  pass.direction = g.stride;
  while (t >= 0) {
    (pass.branch ? pass.branchVisited : g.visited[std::size_t(m)]).insert(t);
    std::vector<int>& candidates = pass.candidates;
    candidates.clear();
    const HuxPointList& walked = g.of(m)[t].points();
    const int n = (walked.size() + g.stride - 1) / g.stride; // points confirmed, every stride-th
    if (g.index.empty()) {
      Lookups found;
      for (int u = 0; u < n; ++u) {
        lookUp(g, m, pass.direction, walked[u * g.stride], found);
        confirmPoint(g, pass, t, u * g.stride, found, candidates);
      }
    } else {
      // A pipeline over the points, each stage a few points ahead of the
      // next, so that what a stage asks memory for has arrived when the
      // next stage reads it: cells, entries, the lookups (and the points
      // their steps start from), the steps' entries, then the point itself.
      constexpr int Depth = 4;
      Lookups ahead[Depth];
      // The first points' cells all at once: their reads overlap, where one
      // stage after the other they would wait in turn at the start of every
      // horizon (horizons broken by holes are short).
      for (int u = 0; u < std::min(n, Depth); ++u)
        g.prefetchCells(m, walked[u * g.stride]);
      for (int u = -Depth; u < n; ++u) {
        if (u >= 0 && u + 4 < n)
          g.prefetchCells(m, walked[(u + 4) * g.stride]);
        if (u + 3 >= 0 && u + 3 < n)
          g.prefetchEntries(m, walked[(u + 3) * g.stride]);
        if (u + 2 >= 0 && u + 2 < n)
          lookUp(g, m, pass.direction, walked[(u + 2) * g.stride], ahead[(u + 2) % Depth]);
        if (u + 1 >= 0 && u + 1 < n)
          prefetchSteps(g, m, ahead[(u + 1) % Depth]);
        if (u >= 0)
          confirmPoint(g, pass, t, u * g.stride, ahead[u % Depth], candidates);
      }
    }
    if (pass.branch)
      visitBranchHorizon(g, pass, t, candidates);
    else if (!(pass.direction < 0 && t == g.start[m]))
      addConnectedPoints(g, g.of(m)[t], g.surfaces[m]);
    const int next = nextHorizon(g, pass, candidates);
    t = next >= 0 ? next : chainEnded(g, pass);
  }
}

// Step E: the largest horizon of the kind through a point of the inline surface.
int startOfKind(Generation& g, int kind)
{
  const int nI = (g.il[1] - g.il[0]) / g.il[2];
  const int nC = (g.xl[1] - g.xl[0]) / g.xl[2];
  const int limit = kind == 1 ? nC + 1 : std::min(nI, nC) + 1;
  const QList<HuxHorizon>& list = g.of(kind);
  int best = 0, start = -1;
  const HuxPointList& points = g.surfaces[0].points();
  const HuxHorizonIndex* index = g.indexOf(kind);
  for (int i = 0; i < points.size(); ++i) {
    const HuxPoint& p = points[i];
    if (index) { // the cells four points on, the entries two on (see runPass)
      if (i + 4 < points.size())
        index->prefetch(points[i + 4].iline(), points[i + 4].crossline());
      if (i + 2 < points.size())
        index->prefetch(points[i + 2].iline(), points[i + 2].crossline(), points[i + 2].time());
    }
    int h = 0;
    const int at = g.find(kind, p, &h);
    const int size = at < 0 ? 0 : index ? g.sizeOf[std::size_t(kind)][std::size_t(h)] : list[h].size();
    if (size > best) {
      best = size;
      start = h;
    }
    if (best >= limit)
      break;
  }
  return start;
}

// The mean time of the eight neighbours one line step away that the
// surface has, 0 without any. (One line number away there is no neighbour
// on a cube whose steps are not 1.)
double neighbourAverage(const HuxSurface& s, int iline, int crossline, int ilStep, int xlStep)
{
  double sum = 0.0;
  int count = 0;
  for (int a = iline - ilStep; a <= iline + ilStep; a += ilStep)
    for (int b = crossline - xlStep; b <= crossline + xlStep; b += xlStep) {
      if (a == iline && b == crossline)
        continue;
      const int at = s.findPoint(a, b, true);
      if (at >= 0) {
        sum += s.points()[at].time();
        ++count;
      }
    }
  return count > 0 ? sum / count : 0.0;
}

bool onLattice(int value, const int range[3])
{
  return value >= range[0] && value <= range[1] && (value - range[0]) % range[2] == 0;
}

// Steps F3 to F6; returns whether the cycle made a surface that its driver
// keeps (more points than the delete-small count): the limit counts those,
// or small surfaces dropped later use it up before large ones are made.
bool closeCycle(Generation& g)
{
  auto count = [&g](int k) { return g.surfaces.contains(k) ? g.surfaces[k].pointCount() : 0; };
  int main = 0;
  for (int k = 1; k < 4; ++k)
    if (count(k) > count(main))
      main = k;
  HuxSurface r = g.surfaces.value(main);
  for (int k = 0; k < 4; ++k) {
    g.visited[std::size_t(k)].insert(g.accepted[std::size_t(k)].begin(), g.accepted[std::size_t(k)].end());
    if (g.index.empty())
      removeHorizonsByIndex(g.visited[std::size_t(k)], g.of(k));
    else // the lists are compacted once at the end
      g.index[std::size_t(k)].remove(g.visited[std::size_t(k)]);
    if (k == main || !g.surfaces.contains(k))
      continue;
    HuxSurface t = g.surfaces[k];
    const int relation = compareSurfaces(t, r);
    if (relation == 0 && t.isLargerThanNine())
      g.outputNamed(t);
    else if (relation == 1)
      for (const HuxPoint& p : t.points())
        if (r.indexOf(p) < 0)
          r.appendPoint(p);
    if (relation == 2 && g.criteria.mergeTemps())
      mergeConflictingSurface(t, r, g.il, g.xl, g.criteria.deltaT());
  }
  if (g.criteria.storeTemps()) {
    static const char* const prefixes[] = {"isurface", "csurface", "idiasurface", "cdiasurface"};
    for (int k = 0; k < 4; ++k)
      if (g.surfaces.contains(k) && g.surfaces[k].isLargerThanNine()) {
        HuxSurface temp = g.surfaces[k];
        g.finish(temp, QString::fromLatin1(prefixes[k]) + QString::number(g.counter));
      }
  }
  if (!r.isLargerThanNine())
    return false;
  g.outputNamed(r);
  return r.pointCount() > g.criteria.delSmall();
}

void runCycle(Generation& g, int seed)
{
  g.surfaces.clear();
  for (int k = 0; k < 4; ++k) {
    g.visited[std::size_t(k)].clear();
    g.accepted[std::size_t(k)].clear();
  }
  g.start[0] = seed;
  g.start[1] = g.start[2] = g.start[3] = -1;
  runPass(g, 0, seed);
  for (int k = 1; k < 4; ++k) {
    g.start[k] = startOfKind(g, k);
    runPass(g, k, g.start[k]);
  }
}

} // namespace

void mergeConflictingSurface(const HuxSurface& t, HuxSurface& r, const int il[3], const int xl[3], double deltaT)
{
  std::vector<int> order;
  order.reserve(std::size_t(t.pointCount()));
  for (int i = 0; i < t.pointCount(); ++i) {
    const HuxPoint& p = t.points()[i];
    if (onLattice(p.iline(), il) && onLattice(p.crossline(), xl) && t.findPoint(p.iline(), p.crossline(), true) == i)
      order.push_back(i);
  }
  std::sort(order.begin(), order.end(), [&t](int a, int b) {
    const HuxPoint& p = t.points()[a];
    const HuxPoint& q = t.points()[b];
    return p.iline() != q.iline() ? p.iline() < q.iline() : p.crossline() < q.crossline();
  });
  for (int i : order) {
    const HuxPoint& p = t.points()[i];
    if (r.findPoint(p.iline(), p.crossline(), true) >= 0)
      continue;
    const double avg = neighbourAverage(r, p.iline(), p.crossline(), std::max(1, il[2]), std::max(1, xl[2]));
    if (std::fabs(avg) > 1e-6 && deltaT > std::fabs(p.time() - avg))
      r.appendPoint(p);
  }
}

void generateSurfacesFromHorizons(HuxHorizonsByKind& horizons, const HuxSurfGenCriteria& criteria,
                                  const int inlineRange[3], const int crosslineRange[3], int stride, int snapMode,
                                  std::vector<HuxSurface>& output, unsigned int& counter, bool indexed)
{
  for (int k = 0; k < 4; ++k)
    horizons[k].detach(); // point references below must stay in the caller's lists
  const HuxLineGrid grid(inlineRange, crosslineRange);
  Generation g{horizons, criteria, inlineRange, crosslineRange, grid, std::max(1, stride), snapMode, output,
               counter, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
  for (int k = 0; k < 4; ++k) {
    g.lists[std::size_t(k)] = &horizons[k];
    g.counts.resize(std::max(g.counts.size(), std::size_t(horizons[k].size())));
  }
  if (indexed)
    for (int k = 0; k < 4; ++k) {
      // Each horizon's points get a block of their own now (later writes
      // would detach shared ones and move them), so the tables stay right.
      for (HuxHorizon& h : horizons[k]) {
        h.points().detach();
        g.pointsOf[std::size_t(k)].push_back(h.points().constData());
        g.sizeOf[std::size_t(k)].push_back(h.size());
      }
      g.index.emplace_back(k, horizons[k], grid);
    }
  QList<QPair<int, int>> order;
  sortHorizonsBySize(horizons[0], order);
  int made = 0;
  if (!indexed) {
    while (!order.isEmpty() && made < criteria.maxSurfs()) {
      runCycle(g, order.first().first);
      made += closeCycle(g) ? 1 : 0;
      sortHorizonsBySize(horizons[0], order);
    }
    return;
  }
  // Horizons keep their numbers in the lists until the end and sizes never
  // change, so the first order stays right: the next seed is the first of it
  // not yet removed. Numbers and ranks among the horizons left agree in
  // order, so every choice falls as in the reference.
  int next = 0;
  while (made < criteria.maxSurfs()) {
    while (next < order.size() && !g.index[0].contains(order[next].first))
      ++next;
    if (next == order.size())
      break;
    runCycle(g, order[next].first);
    made += closeCycle(g) ? 1 : 0;
  }
  for (int k = 0; k < 4; ++k) {
    QList<HuxHorizon>& list = g.of(k);
    int kept = 0;
    for (int at = 0; at < list.size(); ++at)
      if (g.index[std::size_t(k)].contains(at))
        list.swapItemsAt(kept++, at);
    list.erase(list.begin() + kept, list.end());
  }
}

void stepToNeighbourHorizon(HuxHorizonsByKind& horizons, int from, int to, int stride, int& horizon, int& point,
                            const HuxLineGrid& grid, const HuxHorizonIndex* index)
{
  if (from != to)
    stepBetweenLists(horizons[from], horizons[to], from, to, stride, horizon, point, grid, index);
}

namespace {

void stepBetweenLists(const QList<HuxHorizon>& fromList, const QList<HuxHorizon>& toList, int from, int to,
                      int stride, int& horizon, int& point, const HuxLineGrid& grid, const HuxHorizonIndex* index)
{
  if (from == to)
    return;
  const HuxHorizon& h = fromList[horizon];
  const int j = stepTarget(from, to, point, stride);
  if (j < 0 || j >= h.size()) {
    point = -1;
    return;
  }
  const HuxPoint& p = h.points()[j];
  horizon = 0;
  point = -1;
  if (diagonalPair(from, to))
    return;
  point = index ? index->find(p.iline(), p.crossline(), p.time(), toList, &horizon)
                : findPointInHorizons(to, p.iline(), p.crossline(), p.time(), toList, &horizon, grid);
}

} // namespace

void sortHorizonsBySize(const QList<HuxHorizon>& horizons, QList<QPair<int, int>>& order)
{
  order.clear();
  order.reserve(horizons.size());
  for (int i = 0; i < horizons.size(); ++i)
    order.append(qMakePair(i, horizons[i].size()));
  std::sort(order.begin(), order.end(), [](const QPair<int, int>& a, const QPair<int, int>& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
}

void removeHorizonsByIndex(const std::set<int>& indices, QList<HuxHorizon>& horizons)
{
  // One pass that moves the horizons kept forward (swapping list slots copies
  // no horizon), then one erase at the end.
  auto it = indices.lower_bound(0);
  if (it == indices.end() || *it >= horizons.size())
    return;
  int kept = *it;
  for (int at = kept; at < horizons.size(); ++at) {
    if (it != indices.end() && *it == at) {
      ++it;
      continue;
    }
    horizons.swapItemsAt(kept++, at);
  }
  horizons.erase(horizons.begin() + kept, horizons.end());
}

} // namespace Kalvor
