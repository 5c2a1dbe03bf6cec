/*
 * Splits a map of points into faults and draws them with one painter. build tries a fault at each
 * free point and either keeps a copy or undoes its marks, so later starts see only the marks of
 * kept faults.
 */
#include "HuxFaultSet.h"

#include "kvVtkDataPainter.h"

namespace Kalvor {

namespace {

void giveBack(const HuxFault& fault, HuxTraceMap& map)
{
  const QString own = QString::fromStdString(fault.name());
  for (const HuxPoint& point : fault.points()) {
    auto trace = map.find(point.crossline());
    if (trace == map.end())
      continue;
    auto entry = trace->find(point.time());
    // The fault's own name on a listed point means it was free before; another name is the former
    // owner's and is restored.
    if (entry != trace->end() && entry->name() == own)
      entry->setName(point.name() == own ? QString() : point.name());
  }
}

} // namespace

void HuxFaultSet::build(HuxTraceMap& map, const HuxFaultParameters& parameters)
{
  if (map.isEmpty())
    return;
  const int last = map.lastKey();
  for (auto trace = map.begin(); trace != map.end() && trace.key() != last; ++trace) {
    for (auto it = trace->begin(); it != trace->end(); ++it) {
      if (!it->name().isEmpty())
        continue;
      HuxFault fault;
      // A rejected fault leaves the count unchanged, so the next one gets the same name; marks
      // left behind would pass for its own and be skipped.
      fault.setName(QStringLiteral("fault%1").arg(size()).toStdString());
      fault.start(*it);
      fault.maxVerticalSpan = parameters.maxVerticalSpan;
      fault.maxHorizontalSpan = parameters.maxHorizontalSpan;
      fault.fittingMethod = parameters.fittingMethod;
      fault.track(map);
      if (fault.points().size() >= parameters.minimalPoints)
        add(fault);
      else
        giveBack(fault, map);
    }
  }
}

void HuxFaultSet::createDisplayData(const DBaseRef<DBaseObject>& seismic)
{
  if (!dataPainter())
    setDataPainter(boost::shared_ptr<kvVtkDataPainter>(new kvVtkDataPainter(0)));
  for (HuxFault& fault : m_faults) {
    // Set first, else the fault would make a painter of its own.
    fault.setDataPainter(dataPainter());
    fault.createDisplayData(seismic);
  }
}

} // namespace Kalvor
