/*
 * Keeps a tree of objects in memory in step with the rows of a project file. Opening reads all
 * rows and builds the tree parents first; later creations, removals and saves go through m_file as
 * they happen. Parents hold the owning pointers and the project holds the root, while the index by
 * id is weak and keeps nothing alive. Creating or removing an object ends with a notice to
 * Projects, once file and tree agree.
 */
#include "DBase.h"

#include "DBaseException.h"
#include "DBaseObject.h"
#include "DBaseTypeRegistry.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "Projects.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <stdexcept>

namespace Kalvor {

namespace {

using RootFolder = GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>;

// The key of an object's named attributes beside its subclass's own.
const QString NamedAttributesKey = QStringLiteral("namedAttributes");

ProjectFile::Row rowOf(const DBaseObject& object)
{
  ProjectFile::Row row;
  row.id = object.id();
  // Parent 0 marks the root, which is how load finds it again.
  row.parent = object.parent() ? object.parent()->id() : 0;
  row.type = object.typeName();
  row.name = object.name();
  if (object.parent()) {
    // The position is the object's place among its siblings, so the object must already be in the
    // parent's list when its row is built.
    const auto& siblings = object.parent()->children();
    for (std::size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i].get() == &object)
        row.position = static_cast<int>(i);
  }
  // The named values share the JSON object with the subclass's own, so a subclass must not use
  // this key itself. adopt separates them again.
  QJsonObject attributes = object.attributes();
  if (!object.namedAttributes().isEmpty())
    attributes.insert(NamedAttributesKey, object.namedAttributes());
  row.attributes = QJsonDocument(attributes).toJson(QJsonDocument::Compact);
  row.data = object.dataBlob();
  return row;
}

void checkName(const QString& name)
{
  // Trimming serves only the test; a name with outer blanks is accepted and kept as it is. The
  // root's "/" does not pass through here, as open inserts that row directly.
  if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')))
    throw DBaseException(QStringLiteral("Object names cannot be empty or contain \"/\": \"%1\"").arg(name));
  // The message shows the character as a visible \0, because a real one would end the C string of
  // what() early.
  if (name.contains(QChar(0)))
    throw DBaseException(QStringLiteral("Object names cannot hold a NUL character: \"%1\"")
                             .arg(QString(name).replace(QChar(0), QStringLiteral("\\0"))));
}

} // namespace

DBase::~DBase() = default;

std::shared_ptr<DBase> DBase::open(const QString& filename, bool create)
{
  auto db = std::make_shared<DBase>();
  db->m_filename = QFileInfo(filename).absoluteFilePath();
  // With create set, an existing file is opened as it is and gets no second root.
  const bool isNew = create && !QFileInfo::exists(db->m_filename);
  db->m_file.open(db->m_filename, isNew);
  if (isNew) {
    ProjectFile::Row root;
    root.type = RootFolder::staticTypeName();
    root.name = QStringLiteral("/");
    db->m_file.insert(root);
  }
  // A new project is read back like any other, so its root object also comes from a row and has
  // the id the file gave it.
  db->load();
  return db;
}

QString DBase::name() const
{
  // Only a lower-case ".db" at the end is cut: "a.b.db" gives "a.b". The data folder's name is
  // built on this result.
  QString base = QFileInfo(m_filename).fileName();
  if (base.endsWith(QLatin1String(".db")))
    base.chop(3);
  return base;
}

void DBase::load()
{
  const std::vector<ProjectFile::Row> rows = m_file.readAll();
  // The map points into rows, which must stay unchanged until the tree is built. Entries with
  // equal keys keep their insertion order, so siblings stay sorted by position.
  std::multimap<qint64, const ProjectFile::Row*> byParent;
  for (const auto& row : rows)
    byParent.emplace(row.parent, &row);
  const auto roots = byParent.equal_range(0);
  if (roots.first == roots.second)
    throw std::runtime_error(QStringLiteral("%1 is not a project file: it has no root").arg(m_filename).toStdString());
  m_root = adopt(*roots.first->second, nullptr);
  // Breadth first, children in their stored order (rows are sorted by position).
  std::vector<DBaseObject*> pending{m_root.get()};
  while (!pending.empty()) {
    // The newest pending object is taken first. Sibling order does not depend on this, since all
    // children of one parent are adopted in a single pass.
    DBaseObject* parent = pending.back();
    pending.pop_back();
    const auto range = byParent.equal_range(parent->id());
    for (auto it = range.first; it != range.second; ++it)
      pending.push_back(adopt(*it->second, parent).get());
  }
  removeUnfinishedFiles();
}

// A brick file is written as "<name>.part" beside its place and renamed into
// it when whole: what a killed import or job left half written goes.
void DBase::removeUnfinishedFiles() const
{
  const QFileInfo info(m_filename);
  // The path is built here because dataDir() would create the folder, even for a project that has
  // no files.
  const QDir data(info.absoluteDir().filePath(name() + QStringLiteral(".data")));
  if (!data.exists())
    return;
  // Looks exactly one level down: files directly in the data folder or in deeper folders are not
  // touched.
  for (const QString& folder : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    for (const QFileInfo& part : QDir(data.filePath(folder)).entryInfoList({QStringLiteral("*.part")}, QDir::Files))
      QFile::remove(part.absoluteFilePath());
}

std::shared_ptr<DBaseObject> DBase::adopt(const ProjectFile::Row& row, DBaseObject* parent)
{
  std::shared_ptr<DBaseObject> object = DBaseTypeRegistry::create(row.type);
  // A row whose type is not registered becomes a plain DBaseObject, so its children still have a
  // parent to hang on.
  if (!object)
    object = std::make_shared<DBaseObject>();
  object->m_id = row.id;
  object->m_name = row.name;
  object->m_dbase = this;
  object->m_parent = parent;
  // take removes the named values before the rest goes to setAttributes, so the subclass does not
  // see the extra key.
  QJsonObject attributes = QJsonDocument::fromJson(row.attributes).object();
  object->setNamedAttributes(attributes.take(NamedAttributesKey).toObject());
  object->setAttributes(attributes);
  object->setDataBlob(row.data);
  // This entry is what keeps a child alive after loading; the root has none and relies on m_root.
  if (parent)
    parent->m_children.push_back(object);
  m_byId[row.id] = object;
  // Runs when the object's own data is complete. During loading its children are not there yet, as
  // they are adopted after it.
  object->attached();
  return object;
}

DBaseRef<DBaseObject> DBase::root() const { return DBaseRef<DBaseObject>(DBaseRefIFace(m_root)); }

DBaseRef<DBaseObject> DBase::get_ref(const QStringList& path) const
{
  // An empty path or a lone "/" gives the root. A name without a match makes at null, which ends
  // the loop and gives a null reference.
  std::shared_ptr<DBaseObject> at = m_root;
  for (int i = 0; i < path.size() && at; ++i) {
    if (i == 0 && path[i] == QLatin1String("/"))
      continue;
    at = at->childNamed(path[i]);
  }
  return DBaseRef<DBaseObject>(DBaseRefIFace(at));
}

bool DBase::object_exists(const QStringList& path) const { return !path.isEmpty() && !get_ref(path).null(); }

DBaseRef<DBaseObject> DBase::refById(qint64 id) const
{
  // An id whose object has died locks to null, so it gives a null reference as an unknown id does.
  const auto it = m_byId.find(id);
  return it == m_byId.end() ? DBaseRef<DBaseObject>() : DBaseRef<DBaseObject>(DBaseRefIFace(it->second.lock()));
}

DBaseRef<DBaseObject> DBase::createObject(DBaseObject& parent, const QString& typeName, const QString& name,
                                          bool unique)
{
  checkName(name);
  if (!DBaseTypeRegistry::known(typeName))
    throw DBaseException(QStringLiteral("Unknown object type %1").arg(typeName));
  QString chosen = name;
  // With unique set and "Log" and "Log_1" taken, the result is "Log_2"; without it the first clash
  // throws.
  for (int n = 1; parent.childNamed(chosen); ++n) {
    if (!unique)
      throw DBaseException(QStringLiteral("%1 already has a child named \"%2\"").arg(parent.name(), name));
    chosen = QStringLiteral("%1_%2").arg(name).arg(n);
  }
  std::shared_ptr<DBaseObject> object = DBaseTypeRegistry::create(typeName);
  object->m_name = chosen;
  object->m_dbase = this;
  object->m_parent = &parent;
  // Must come before rowOf, which reads the position from this list. If the insert throws, the new
  // object is still the last entry, so pop_back removes just that one.
  parent.m_children.push_back(object);
  try {
    object->m_id = m_file.insert(rowOf(*object));
  } catch (...) {
    parent.m_children.pop_back();
    throw;
  }
  m_byId[object->m_id] = object;
  object->attached();
  Projects::instance()->notifyChanged();
  return DBaseRef<DBaseObject>(DBaseRefIFace(object));
}

void DBase::collect(const std::shared_ptr<DBaseObject>& object, std::vector<std::shared_ptr<DBaseObject>>& out) const
{
  out.push_back(object);
  for (const auto& child : object->children())
    collect(child, out);
}

void DBase::remove(const DBaseRefIFace& ref)
{
  DBaseObject* target = ref.object();
  // The root has no parent and so cannot be removed; null references and objects of another
  // project are ignored as well.
  if (!target || target->dbase() != this || !target->parent())
    return;
  auto& siblings = target->m_parent->m_children;
  const auto it = std::find_if(siblings.begin(), siblings.end(), [target](const auto& c) { return c.get() == target; });
  // These shared pointers keep the whole subtree alive until the function ends, so target and its
  // children stay usable while they are taken out.
  std::vector<std::shared_ptr<DBaseObject>> doomed;
  collect(*it, doomed);
  std::vector<qint64> ids;
  for (const auto& o : doomed)
    ids.push_back(o->id());
  // The rows go first: if this throws, the tree, the index and the objects' files are still as
  // they were.
  m_file.remove(ids);
  for (const auto& o : doomed) {
    o->removeFiles();
    m_byId.erase(o->id());
  }
  siblings.erase(it);
  Projects::instance()->notifyChanged();
}

void DBase::saveObject(const DBaseObject& object)
{
  // An id of 0 means the object has no row yet, so there is nothing to update; createObject writes
  // its first state.
  if (m_file.isOpen() && object.id() != 0)
    m_file.update(rowOf(object));
}

QString DBase::dataDir() const
{
  const QFileInfo info(m_filename);
  const QString dir = info.absoluteDir().filePath(name() + QStringLiteral(".data"));
  QDir().mkpath(dir);
  return dir;
}

QString DBase::dataFilePath(const QString& fileName) const
{
  // Refusing a leading dot also rules out "." and "..", so the result names an entry directly
  // inside the data folder.
  if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) ||
      fileName.startsWith(QLatin1Char('.')))
    throw std::invalid_argument(QStringLiteral("Not a plain file name: %1").arg(fileName).toStdString());
  return QDir(dataDir()).filePath(fileName);
}

} // namespace Kalvor
