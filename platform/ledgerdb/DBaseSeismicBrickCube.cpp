/*
 * Keeps the description of a bricked cube, its grid and folder name, and derives from it where the
 * brick file lies. Each setter changes the description and marks the object modified at once, but
 * leaves the brick file as it was written. attributes and setAttributes carry the same state to
 * and from JSON, and setAttributes does not mark anything modified.
 */
#include "DBaseSeismicBrickCube.h"

#include "DBase.h"

#include <QDir>

namespace Kalvor {

namespace {

// Letters, digits, "_" and "-" pass; anything else (separators, dots, quotes) becomes "_".
QString safeFolderName(const QString& name)
{
  // Each character gives exactly one in the result, so "a/../b" becomes "a____b". Different names
  // can meet in one folder: "a.b" and "a/b" both give "a_b".
  QString safe;
  for (const QChar c : name)
    safe += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('_') || c == QLatin1Char('-')
                ? c
                : QLatin1Char('_');
  return safe;
}

// The array parameters of the callers are plain pointers, so the length has to be passed along and
// must fit both sides.
template <class T>
void copyN(const T* from, T* to, int n)
{
  std::copy(from, from + n, to);
}

} // namespace

DBaseRef<DBaseSeismicBrickCube> DBaseSeismicBrickCube::create(const DBaseRefIFace& parent, const QString& name,
                                                              const SeismicCubeGeometry& geometry,
                                                              const QString& dirName)
{
  DBaseRef<DBaseSeismicBrickCube> ref = parent.create_child(staticTypeName(), name, QString(), true);
  DBaseSeismicBrickCube* cube = ref.get();
  // The fields are set directly and marked once, where the setters would mark the object modified
  // for each of them.
  cube->m_geometry = geometry;
  cube->m_dirName = dirName;
  cube->mark_modified();
  return ref;
}

void DBaseSeismicBrickCube::inlineRange(int range[3]) const { copyN(m_geometry.inlineRange, range, 3); }
void DBaseSeismicBrickCube::crosslineRange(int range[3]) const { copyN(m_geometry.crosslineRange, range, 3); }
void DBaseSeismicBrickCube::timesliceRange(double range[3]) const { copyN(m_geometry.timesliceRange, range, 3); }
void DBaseSeismicBrickCube::amplitudeRange(float range[2]) const { copyN(m_geometry.amplitudeRange, range, 2); }
void DBaseSeismicBrickCube::transX(double t[3]) const { copyN(m_geometry.transX, t, 3); }
void DBaseSeismicBrickCube::transY(double t[3]) const { copyN(m_geometry.transY, t, 3); }

void DBaseSeismicBrickCube::setGeometry(const SeismicCubeGeometry& geometry)
{
  m_geometry = geometry;
  mark_modified();
}

void DBaseSeismicBrickCube::setInlineRange(const int range[3])
{
  copyN(range, m_geometry.inlineRange, 3);
  mark_modified();
}

void DBaseSeismicBrickCube::setCrosslineRange(const int range[3])
{
  copyN(range, m_geometry.crosslineRange, 3);
  mark_modified();
}

void DBaseSeismicBrickCube::setTimesliceRange(const double range[3])
{
  copyN(range, m_geometry.timesliceRange, 3);
  mark_modified();
}

void DBaseSeismicBrickCube::setAmplitudeRange(const float range[2])
{
  copyN(range, m_geometry.amplitudeRange, 2);
  mark_modified();
}

void DBaseSeismicBrickCube::setTransX(const double t[3])
{
  copyN(t, m_geometry.transX, 3);
  mark_modified();
}

void DBaseSeismicBrickCube::setTransY(const double t[3])
{
  copyN(t, m_geometry.transY, 3);
  mark_modified();
}

void DBaseSeismicBrickCube::setDirName(const QString& name)
{
  m_dirName = name;
  mark_modified();
}

QString DBaseSeismicBrickCube::kvfPath() const
{
  QString folder = safeFolderName(m_dirName);
  // Only an empty dirName leaves this empty. The id then names the folder, so a cube with id 12
  // uses "brick-12".
  if (folder.isEmpty())
    folder = QStringLiteral("brick-%1").arg(id());
  const QDir dir(dbase()->dataDir());
  // Asking for the path creates the folder, so a writer can open the file straight away; an
  // existing folder is left alone.
  dir.mkpath(folder);
  return QDir(dir.filePath(folder)).filePath(QStringLiteral("cube.kvf"));
}

QString DBaseSeismicBrickCube::folderFor(const DBase& project, const QString& dirName)
{
  // Uses the same character replacement as kvfPath, so both agree on any dirName that is not
  // empty.
  return QDir(project.dataDir()).filePath(safeFolderName(dirName));
}

QJsonObject DBaseSeismicBrickCube::attributes() const
{
  QJsonObject json = m_geometry.toJson();
  // Sits beside the geometry's own keys in one flat object, so the geometry must not use this key
  // itself.
  json.insert(QStringLiteral("dirName"), m_dirName);
  return json;
}

void DBaseSeismicBrickCube::setAttributes(const QJsonObject& json)
{
  m_geometry.fromJson(json);
  // A missing key reads as an empty name, which sends kvfPath to its folder named by id.
  m_dirName = json.value(QStringLiteral("dirName")).toString();
}

} // namespace Kalvor
