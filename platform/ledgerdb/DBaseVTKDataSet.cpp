#include "DBaseVTKDataSet.h"

#include "DBase.h"
#include "DBaseException.h"
#include "PolyDataBlob.h"
#include "VtkByteArray.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <vtkDataSetReader.h>
#include <vtkFieldData.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace Kalvor {

namespace {

// The row's data when the data set lies in a file beside the project: this
// tag and the file's name.
constexpr char kFileTag[8] = {'H', 'U', 'X', 'F', 'I', 'L', 'E', '1'};

QByteArray fileReference(const QString& fileName)
{
  return QByteArray(kFileTag, sizeof kFileTag) + fileName.toUtf8();
}

bool isFileReference(const QByteArray& blob)
{
  return blob.size() > static_cast<int>(sizeof kFileTag) && std::memcmp(blob.constData(), kFileTag, sizeof kFileTag) == 0;
}

[[noreturn]] void writeFailed(const QString& path)
{
  throw std::runtime_error(QStringLiteral("Could not write %1: %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(errno)))
                               .toStdString());
}

// Written beside its place in pieces as the blob hands them out, side by side
// (the disk starts on each piece at once), synced and renamed: the row never
// names a half-written file.
void writeFile(const QString& path, const PolyDataBlob& blob)
{
  const QByteArray part = QFile::encodeName(path + QStringLiteral(".part"));
  const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    writeFailed(path);
  try {
    blob.write([&](std::size_t at, const char* bytes, std::size_t n) {
      const auto from = static_cast<off_t>(at);
      off_t to = from;
      while (n > 0) {
        const ssize_t k = ::pwrite(fd, bytes, n, to);
        if (k < 0 && errno == EINTR)
          continue;
        if (k <= 0)
          writeFailed(path);
        bytes += k;
        n -= static_cast<std::size_t>(k);
        to += k;
      }
      ::sync_file_range(fd, from, to - from, SYNC_FILE_RANGE_WRITE);
    });
    if (::fdatasync(fd) != 0)
      writeFailed(path);
  } catch (...) {
    ::close(fd);
    ::unlink(part.constData());
    throw;
  }
  if (::close(fd) != 0 || ::rename(part.constData(), QFile::encodeName(path).constData()) != 0) {
    const int error = errno;
    ::unlink(part.constData());
    errno = error;
    writeFailed(path);
  }
}

} // namespace

void DBaseVTKDataSet::checkAccepts(vtkDataSet* data) const
{
  if (data && !accepts(data))
    throw DBaseException(QStringLiteral("Failed to convert %1 to %2")
                             .arg(QString::fromLatin1(data->GetClassName()), dataClassName()));
}

void DBaseVTKDataSet::adoptVtkData(vtkSmartPointer<vtkDataSet> data)
{
  checkAccepts(data);
  m_data = std::move(data);
  m_fileTime = 0;
  mark_modified();
}

void DBaseVTKDataSet::setVtkData(vtkDataSet* data)
{
  checkAccepts(data);
  if (!data) {
    m_data = nullptr;
  } else {
    m_data.TakeReference(data->NewInstance());
    m_data->DeepCopy(data);
  }
  m_fileTime = 0;
  mark_modified();
}

bool DBaseVTKDataSet::accepts(vtkDataSet*) const { return true; }

vtkMTimeType DBaseVTKDataSet::dataTime() const
{
  return std::max(m_data->GetMTime(), m_data->GetFieldData()->GetMTime());
}

QString DBaseVTKDataSet::dataFile() const
{
  // From the object's id only, so no object name can steer it.
  return dbase() && id() != 0 ? dbase()->dataFilePath(QStringLiteral("data-%1.poly").arg(id())) : QString();
}

QByteArray DBaseVTKDataSet::dataBlob() const
{
  if (!m_data)
    return QByteArray();
  if (PolyDataBlob::canEncode(m_data)) {
    // The file is written again only when the data set changed since.
    if (m_fileTime != 0 && m_fileTime == dataTime())
      return fileReference(QFileInfo(dataFile()).fileName());
    const PolyDataBlob blob(vtkPolyData::SafeDownCast(m_data));
    const QString path = blob.size() < static_cast<std::size_t>(BesideFrom) ? QString() : dataFile();
    if (path.isEmpty())
      return blob.bytes();
    writeFile(path, blob);
    m_fileTime = dataTime();
    return fileReference(QFileInfo(path).fileName());
  }
  return vtkDataSetToQByteArray(m_data);
}

void DBaseVTKDataSet::setDataBlob(const QByteArray& blob)
{
  m_data = nullptr;
  m_fileTime = 0;
  if (blob.isEmpty())
    return;
  if (isFileReference(blob) || PolyDataBlob::holds(blob)) {
    // A blob that cannot be read leaves the object without data, as a legacy one VTK cannot read does.
    try {
      QByteArray bytes = blob;
      QString path;
      if (isFileReference(blob)) {
        if (!dbase())
          throw std::runtime_error("A data file outside a project");
        path = dbase()->dataFilePath(QString::fromUtf8(blob.mid(sizeof kFileTag)));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
          throw std::runtime_error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()).toStdString());
        bytes = file.readAll();
      }
      m_data = PolyDataBlob::decode(bytes);
      // Saved again as it is only while the row names this object's own file.
      if (!path.isEmpty() && path == dataFile())
        m_fileTime = dataTime();
    } catch (const std::exception& e) {
      qWarning("%s: %s", qPrintable(name()), e.what());
    }
    return;
  }
  auto reader = vtkSmartPointer<vtkDataSetReader>::New();
  reader->ReadFromInputStringOn();
  reader->SetBinaryInputString(blob.constData(), blob.size());
  reader->Update();
  vtkDataSet* out = reader->GetOutput();
  if (out)
    m_data = out;
}

void DBaseVTKDataSet::removeFiles()
{
  const QString path = dataFile();
  if (!path.isEmpty())
    QFile::remove(path);
}

} // namespace Kalvor
