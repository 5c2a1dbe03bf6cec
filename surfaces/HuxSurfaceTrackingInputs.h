#pragma once
// What the cube and the brick surface picks both say about their four
// tracking datasets: the parameters stored with the output surface dataset,
// and the check that every named dataset exists before anything is written.

#include <QString>
#include <QStringList>

#include <array>

namespace Kalvor {

class HuxDatabase;

// Inline, crossline, inline diagonal, crossline diagonal.
using HuxTrackingNames = std::array<QString, 4>;

QString surfaceOutputParameters(const HuxTrackingNames& tracking, int deltaInline, int deltaCrossline,
                                int deleteSmall);
// The first named dataset that is not among existing, or whose name the
// parameters cannot hold (";", "="); empty when all are there.
QString missingTrackingDataset(const HuxTrackingNames& tracking, const QStringList& existing);
// What the run says about that dataset.
QString missingTrackingMessage(const QString& name);
// Why the output surface dataset cannot take its name (empty, reserved, an
// input's, another dataset's), ending in what the run does; empty when it can.
QString surfaceOutputClash(HuxDatabase& db, const QString& output, const HuxTrackingNames& tracking);
// Both checks in the order a run makes them: the line for the running page,
// empty when the run can go on.
QString surfaceInputsRefusal(HuxDatabase& db, const QString& output, const HuxTrackingNames& tracking);
// Begins the transaction that holds the whole output: a run that stops leaves the earlier dataset.
void beginSurfaceOutput(HuxDatabase& db);
// Commits it; throws std::runtime_error with SQLite's message when the commit fails.
void commitSurfaceOutput(HuxDatabase& db);
// Commits the output when it holds a surface. A run that made none stores
// nothing: the transaction is rolled back, an earlier dataset of the name
// stays, and the line for the running page (why, then what was kept) is
// returned; empty when committed.
QString finishSurfaceOutput(HuxDatabase& db, const QString& output, const QString& why);
// That line, once the caller's transaction is rolled back.
QString noSurfaceStoredMessage(HuxDatabase& db, const QString& output, const QString& why);

} // namespace Kalvor
