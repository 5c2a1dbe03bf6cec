#pragma once
// The POLYGON blob of a session's polygon table: the points as a QPolygonF
// streams them (a count, then x and y per point as doubles) in the stored
// stream version. A QPolygonF passes as its point vector.

#include <QByteArray>
#include <QPointF>
#include <QVector>

namespace Kalvor {

QByteArray polygonToBytes(const QVector<QPointF>& polygon);
// Damaged or short bytes give no points rather than part of them.
QVector<QPointF> polygonFromBytes(const QByteArray& bytes);

} // namespace Kalvor
