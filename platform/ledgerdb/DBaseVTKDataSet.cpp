#include "DBaseVTKDataSet.h"

#include "DBaseException.h"

#include <vtkDataSetReader.h>
#include <vtkDataSetWriter.h>

namespace Kalvor {

void DBaseVTKDataSet::setVtkData(vtkDataSet* data)
{
  if (data && !accepts(data))
    throw DBaseException(QStringLiteral("Failed to convert %1 to %2")
                             .arg(QString::fromLatin1(data->GetClassName()), dataClassName()));
  if (!data) {
    m_data = nullptr;
  } else {
    m_data.TakeReference(data->NewInstance());
    m_data->DeepCopy(data);
  }
  mark_modified();
}

bool DBaseVTKDataSet::accepts(vtkDataSet*) const { return true; }

QByteArray DBaseVTKDataSet::dataBlob() const
{
  if (!m_data)
    return QByteArray();
  auto writer = vtkSmartPointer<vtkDataSetWriter>::New();
  writer->SetInputData(m_data);
  writer->SetFileTypeToBinary();
  writer->WriteToOutputStringOn();
  writer->Write();
  return QByteArray(writer->GetOutputString(), static_cast<int>(writer->GetOutputStringLength()));
}

void DBaseVTKDataSet::setDataBlob(const QByteArray& blob)
{
  m_data = nullptr;
  if (blob.isEmpty())
    return;
  auto reader = vtkSmartPointer<vtkDataSetReader>::New();
  reader->ReadFromInputStringOn();
  reader->SetBinaryInputString(blob.constData(), blob.size());
  reader->Update();
  vtkDataSet* out = reader->GetOutput();
  if (out)
    m_data = out;
}

} // namespace Kalvor
