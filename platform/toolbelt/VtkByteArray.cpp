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

// The legacy writer, its bytes written into its output string.
vtkSmartPointer<vtkDataSetWriter> writeLegacy(vtkDataSet* data)
{
  auto writer = vtkSmartPointer<vtkDataSetWriter>::New();
  writer->SetInputData(data);
  writer->SetFileTypeToBinary();
  writer->WriteToOutputStringOn();
  writer->Write();
  return writer;
}

// The writer's bytes, without a copy: valid while the writer lives.
QByteArray outputOf(vtkDataSetWriter* writer)
{
  return QByteArray::fromRawData(writer->GetOutputString(), static_cast<int>(writer->GetOutputStringLength()));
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
  const vtkSmartPointer<vtkDataSetWriter> writer = writeLegacy(bare);
  const QByteArray head = outputOf(writer);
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
  const vtkSmartPointer<vtkDataSetWriter> writer = writeLegacy(data);
  const QByteArray written = outputOf(writer);
  vtkImageData* grid = vtkImageData::SafeDownCast(data);
  // The grid's exact header lines in place of the writer's, in the one copy
  // of the bytes that is made anyway.
  const int at = grid ? dimensionsAt(grid, written) : -1;
  const int spacingAt = at < 0 ? -1 : written.indexOf('\n', at) + 1;
  if (spacingAt > 0) {
    const std::string printed = defaultLine("SPACING", grid->GetSpacing()) + defaultLine("ORIGIN", grid->GetOrigin());
    const std::string exact = exactLine("SPACING", grid->GetSpacing()) + exactLine("ORIGIN", grid->GetOrigin());
    if (exact != printed && written.size() - spacingAt >= int(printed.size()) &&
        std::memcmp(written.constData() + spacingAt, printed.data(), printed.size()) == 0) {
      const int tail = written.size() - spacingAt - int(printed.size());
      QByteArray bytes(spacingAt + int(exact.size()) + tail, Qt::Uninitialized);
      char* out = bytes.data();
      std::memcpy(out, written.constData(), std::size_t(spacingAt));
      std::memcpy(out + spacingAt, exact.data(), exact.size());
      std::memcpy(out + spacingAt + exact.size(), written.constData() + spacingAt + printed.size(), std::size_t(tail));
      return bytes;
    }
  }
  return QByteArray(written.constData(), written.size());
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
