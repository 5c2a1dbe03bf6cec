#include "VtkByteArray.h"

#include "VtkLegacyCheck.h"

#include <stdexcept>

#include <vtkDataSetReader.h>
#include <vtkDataSetWriter.h>
#include <vtkNew.h>

namespace Kalvor {

QByteArray vtkDataSetToQByteArray(vtkSmartPointer<vtkDataSet> data)
{
  if (!data)
    return QByteArray();
  vtkNew<vtkDataSetWriter> writer;
  writer->SetInputData(data);
  writer->SetFileTypeToBinary();
  writer->WriteToOutputStringOn();
  writer->Write();
  return QByteArray(writer->GetOutputString(), static_cast<int>(writer->GetOutputStringLength()));
}

vtkSmartPointer<vtkDataSet> QByteArrayToVTKDataSet(const QByteArray& bytes)
{
  // The legacy reader trusts its header; refuse anything that is not one,
  // and a damaged one before the reader sees it.
  if (!bytes.startsWith("# vtk DataFile Version"))
    return nullptr;
  const QString damage = vtkLegacyDamage(bytes);
  if (!damage.isEmpty())
    throw std::runtime_error("The stored VTK data is damaged: " + damage.toStdString() + ".");
  vtkNew<vtkDataSetReader> reader;
  reader->ReadFromInputStringOn();
  reader->SetBinaryInputString(bytes.constData(), bytes.size());
  reader->Update();
  vtkDataSet* output = reader->GetOutput();
  if (!output)
    return nullptr;
  vtkSmartPointer<vtkDataSet> result;
  result.TakeReference(output->NewInstance());
  result->ShallowCopy(output);
  return result;
}

} // namespace Kalvor
