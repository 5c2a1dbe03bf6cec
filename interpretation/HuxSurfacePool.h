#pragma once
// The selection pool of an interpretation session: the top-level entries of
// the tree of surfaces the user collected, with the modified flag that the
// window's close question reads. Stored as the session's SELECTION_POOL
// blob: the tree and the names only (see write); the grids are bound to the
// entries again by name when a session opens.

#include "HuxSurfaceElementGroup.h"

#include <QByteArray>
#include <QDataStream>
#include <QList>

#include <boost/shared_ptr.hpp>

namespace Kalvor {

class HuxSurfacePool {
public:
  // Deeper nesting than this reads as a damaged stream.
  static constexpr int MaxDepth = 256;

  void append(boost::shared_ptr<HuxSurfaceElement> element);
  // A top-level entry at index, clamped to 0..size; marks the pool modified.
  void insert(int index, boost::shared_ptr<HuxSurfaceElement> element);
  boost::shared_ptr<HuxSurfaceElement> at(int index) const;
  int size() const { return m_entries.size(); }
  boost::shared_ptr<HuxSurfaceElement> find(const HuxSurfaceElement* element) const;
  int indexOf(const boost::shared_ptr<HuxSurfaceElement>& element) const;
  void remove(const boost::shared_ptr<HuxSurfaceElement>& element);
  // The first entry, depth first, whose whole name is `name`; null when none.
  boost::shared_ptr<HuxSurfaceElement> findByName(const QString& name) const;
  // The first plain entry, depth first, that holds `item`; null when none.
  boost::shared_ptr<HuxSurfaceElement> findByItem(const QObject* item) const;

  bool isModified() const { return m_modified; }
  void setModified(bool on) { m_modified = on; }

  // count (int32), then per entry: group flag (bool), name (QString), and for
  // a group its child count (int32) and children, recursively.
  void write(QDataStream& stream);
  // Appends what the stream holds; a stream that ends early or is damaged
  // keeps the entries read so far and leaves its status set.
  void read(QDataStream& stream);

  // The stream in a byte array of the stored version and default byte order.
  QByteArray toBytes();
  // False when the bytes are damaged; entries read so far stay.
  bool fromBytes(const QByteArray& bytes);

private:
  static void writeElement(QDataStream& stream, const HuxSurfaceElement& element);
  static boost::shared_ptr<HuxSurfaceElement> readElement(QDataStream& stream, int depth);
  static void readGroup(QDataStream& stream, HuxSurfaceElementGroup& group, int depth);

  QList<boost::shared_ptr<HuxSurfaceElement>> m_entries;
  bool m_modified = false;
};

} // namespace Kalvor
