#include "VtkByteArray.h"

#include "VtkLegacyCheck.h"

#include <stdexcept>

#include <vtkDataSetReader.h>
#include <vtkDataSetWriter.h>
#include <vtkFieldData.h>
#include <vtkImageData.h>
#include <vtkNew.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

namespace Kalvor {

namespace {

// "KEY a b c\n" as the legacy writer prints it (a default C++ stream) and in
// the exact form.
std::string defaultLine(const char* key, const double v[3])
{
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << key << ' ' << v[0] << ' ' << v[1] << ' ' << v[2] << '\n';
  return out.str();
}

std::string exactLine(const char* key, const double v[3])
{
  return std::string(key) + ' ' + exactVtkNumber(v[0]) + ' ' + exactVtkNumber(v[1]) + ' ' + exactVtkNumber(v[2]) +
         '\n';
}

QByteArray writeLegacy(vtkDataSet* data)
{
  vtkNew<vtkDataSetWriter> writer;
  writer->SetInputData(data);
  writer->SetFileTypeToBinary();
  writer->WriteToOutputStringOn();
  writer->Write();
  return QByteArray(writer->GetOutputString(), static_cast<int>(writer->GetOutputStringLength()));
}

// Where the grid's DIMENSIONS line starts in the writer's bytes: after the
// four header lines, or after the data set's own field data (binary, so
// found by writing the grid without its arrays: the bytes before agree).
int dimensionsAt(vtkImageData* grid, const QByteArray& bytes)
{
  vtkFieldData* field = grid->GetFieldData();
  if (!field || field->GetNumberOfArrays() == 0) {
    int at = 0;
    for (int line = 0; line < 4; ++line) {
      at = bytes.indexOf('\n', at);
      if (at < 0)
        return -1;
      ++at;
    }
    return at;
  }
  vtkSmartPointer<vtkImageData> bare;
  bare.TakeReference(grid->NewInstance());
  bare->CopyStructure(grid);
  bare->GetFieldData()->ShallowCopy(field);
  const QByteArray head = writeLegacy(bare);
  const int at = head.lastIndexOf("DIMENSIONS ");
  return at >= 0 && bytes.startsWith(head.left(at)) ? at : -1;
}

} // namespace

std::string exactVtkNumber(double value)
{
  std::ostringstream shortForm;
  shortForm.imbue(std::locale::classic());
  shortForm << value;
  const std::string text = shortForm.str();
  if (std::strtod(text.c_str(), nullptr) == value || value != value)
    return text;
  char buffer[32];
  for (int digits = 7; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (std::strtod(buffer, nullptr) == value)
      break;
  }
  return buffer;
}

QByteArray vtkDataSetToQByteArray(vtkSmartPointer<vtkDataSet> data)
{
  if (!data)
    return QByteArray();
  QByteArray bytes = writeLegacy(data);
  vtkImageData* grid = vtkImageData::SafeDownCast(data);
  if (!grid)
    return bytes;
  const int at = dimensionsAt(grid, bytes);
  if (at < 0)
    return bytes;
  const int spacingAt = bytes.indexOf('\n', at) + 1;
  if (spacingAt <= 0)
    return bytes;
  const std::string spacing = defaultLine("SPACING", grid->GetSpacing());
  const std::string origin = defaultLine("ORIGIN", grid->GetOrigin());
  const std::string printed = spacing + origin;
  if (bytes.size() - spacingAt < int(printed.size()) ||
      std::memcmp(bytes.constData() + spacingAt, printed.data(), printed.size()) != 0)
    return bytes;
  const std::string exact = exactLine("SPACING", grid->GetSpacing()) + exactLine("ORIGIN", grid->GetOrigin());
  if (exact != printed)
    bytes.replace(spacingAt, int(printed.size()), exact.data(), int(exact.size()));
  return bytes;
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
