/*
 * Keeps an ordered list of top-level entries and turns the tree below them into a binary stream
 * and back. An entry that has a parent group is looked up and removed through that group; only
 * entries without one are sought in the list here. Searches by name or item walk the whole tree.
 * Writing and reading mirror each other field by field and both end with the pool unmodified,
 * while insert and remove mark it modified.
 */
#include "HuxSurfacePool.h"

#include "DataStreamVersion.h"

#include <algorithm>
#include <stdexcept>

namespace Kalvor {

namespace {

// Tests an entry before its children and a group's children before the next sibling, so a match
// nested in the first group wins over a later top-level one.
template <class Match>
boost::shared_ptr<HuxSurfaceElement> findFirst(const QList<boost::shared_ptr<HuxSurfaceElement>>& entries,
                                               const Match& match)
{
  for (const auto& e : entries) {
    if (match(*e))
      return e;
    if (const HuxSurfaceElementGroup* group = e->asGroup())
      if (auto found = findFirst(group->children(), match))
        return found;
  }
  return nullptr;
}

} // namespace

void HuxSurfacePool::append(boost::shared_ptr<HuxSurfaceElement> element)
{
  insert(m_entries.size(), std::move(element));
}

void HuxSurfacePool::insert(int index, boost::shared_ptr<HuxSurfaceElement> element)
{
  // With three entries, index 9 becomes 3 (the end) and -1 becomes 0 (the front).
  m_entries.insert(std::max(0, std::min(index, int(m_entries.size()))), std::move(element));
  m_modified = true;
}

boost::shared_ptr<HuxSurfaceElement> HuxSurfacePool::at(int index) const
{
  if (index < 0 || index >= m_entries.size())
    throw std::logic_error("element index exceeds range.");
  return m_entries.at(index);
}

boost::shared_ptr<HuxSurfaceElement> HuxSurfacePool::find(const HuxSurfaceElement* element) const
{
  if (element && element->group())
    return element->group()->findChild(element);
  for (const auto& e : m_entries)
    if (e.get() == element)
      return e;
  throw std::logic_error("element not found in pool");
}

int HuxSurfacePool::indexOf(const boost::shared_ptr<HuxSurfaceElement>& element) const
{
  // For an entry inside a group the result is its position among that group's children, not at the
  // top level.
  if (element && element->group())
    return element->group()->indexOf(element);
  for (int i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].get() == element.get())
      return i;
  throw std::logic_error("Failed to find element in pool");
}

void HuxSurfacePool::remove(const boost::shared_ptr<HuxSurfaceElement>& element)
{
  if (element && element->group()) {
    element->group()->removeChild(element);
    m_modified = true;
    return;
  }
  for (int i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].get() == element.get()) {
      m_entries.removeAt(i);
      m_modified = true;
      return;
    }
  }
  throw std::logic_error("Remove surface failed : Surface not found in the pool");
}

boost::shared_ptr<HuxSurfaceElement> HuxSurfacePool::findByName(const QString& name) const
{
  return findFirst(m_entries, [&](const HuxSurfaceElement& e) { return e.name() == name; });
}

boost::shared_ptr<HuxSurfaceElement> HuxSurfacePool::findByItem(const QObject* item) const
{
  // Without this, null would match the first plain entry that has no item.
  if (!item)
    return nullptr;
  return findFirst(m_entries, [&](const HuxSurfaceElement& e) { return !e.asGroup() && e.item() == item; });
}

void HuxSurfacePool::write(QDataStream& stream)
{
  stream << qint32(m_entries.size());
  for (const auto& e : m_entries)
    writeElement(stream, *e);
  // Writing counts as saving, also through toBytes; a caller that then fails to store the bytes
  // has to set the flag again.
  m_modified = false;
}

void HuxSurfacePool::writeElement(QDataStream& stream, const HuxSurfaceElement& element)
{
  // The flag must agree with asGroup, because the reader expects a child count exactly when it is
  // true.
  stream << element.is_composite() << element.name();
  if (const HuxSurfaceElementGroup* group = element.asGroup()) {
    stream << qint32(group->children().size());
    for (const auto& c : group->children())
      writeElement(stream, *c);
  }
}

void HuxSurfacePool::read(QDataStream& stream)
{
  qint32 count = 0;
  stream >> count;
  // The status check ends the loop at the first failed read, however large a count a damaged
  // stream claims.
  for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
    auto element = readElement(stream, 0);
    if (!element)
      break;
    m_entries.append(element);
  }
  m_modified = false;
}

boost::shared_ptr<HuxSurfaceElement> HuxSurfacePool::readElement(QDataStream& stream, int depth)
{
  bool isGroup = false;
  QString name;
  stream >> isGroup >> name;
  if (stream.status() != QDataStream::Ok)
    return nullptr;
  if (!isGroup)
    return boost::shared_ptr<HuxSurfaceElement>(new HuxSurfaceElement(name));
  // Top-level entries have depth 0, so groups nest at depths 0 to 255; a group at 256 marks the
  // stream corrupt, which bounds the recursion and stops the loops above it.
  if (depth >= MaxDepth) {
    stream.setStatus(QDataStream::ReadCorruptData);
    return nullptr;
  }
  boost::shared_ptr<HuxSurfaceElementGroup> group(new HuxSurfaceElementGroup(name));
  // If the children break off early, the group is still returned with those read so far.
  readGroup(stream, *group, depth + 1);
  return group;
}

void HuxSurfacePool::readGroup(QDataStream& stream, HuxSurfaceElementGroup& group, int depth)
{
  qint32 count = 0;
  stream >> count;
  for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i)
    if (auto child = readElement(stream, depth))
      group.addChild(child);
}

QByteArray HuxSurfacePool::toBytes()
{
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  // Must be the version fromBytes sets, or the fields would be decoded differently.
  stream.setVersion(qdatastream_version());
  write(stream);
  return bytes;
}

bool HuxSurfacePool::fromBytes(const QByteArray& bytes)
{
  QDataStream stream(bytes);
  stream.setVersion(qdatastream_version());
  read(stream);
  return stream.status() == QDataStream::Ok;
}

} // namespace Kalvor
