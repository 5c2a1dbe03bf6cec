#include "HuxSeismicSurfaceAttribute.h"

#include "CommandException.h"
#include "CommandSeismicSurfaceAttributes.h"
#include "DBase.h"
#include "HuxAttributeNames.h"
#include "HuxReferenceText.h"
#include "HuxScopedDatabase.h"
#include "HuxTraceLattice.h"
#include "Ma.h"
#include "ProgressReporter.h"
#include "Projects.h"
#include "SeismicBrickCubeTraceIterator.h"

#include <vtkFloatArray.h>
#include <vtkFunctionParser.h>
#include <vtkPointData.h>
#include <vtkStructuredPoints.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Kalvor {

namespace {

enum AttributeType { Amplitude = 0, Rms = 1, Facies = 2, AmplitudeAnomaly = 3, UserDefined = 4 };

bool inside(int k, const std::vector<float>& trace) { return k >= 0 && k < static_cast<int>(trace.size()); }

// The sample at the surface time, between its two samples; false outside the trace.
bool amplitudeAt(const std::vector<float>& s, float t, const double timeRange[3], float& m)
{
  const float u = static_cast<float>((t - timeRange[0]) / timeRange[2]);
  // Truncation toward zero would put times up to a sample above the trace on its first sample.
  if (u <= -0.001f)
    return false;
  const int k = static_cast<int>(u);
  const float f = u - static_cast<float>(k);
  if (!inside(k, s))
    return false;
  if (f < 0.001f || !inside(k + 1, s))
    m = s[static_cast<std::size_t>(k)];
  else
    m = (1 - f) * s[static_cast<std::size_t>(k)] + f * s[static_cast<std::size_t>(k) + 1];
  return true;
}

class UserFunction {
public:
  explicit UserFunction(const QString& text)
  {
    m_parser->SetFunction(text.toLatin1().constData());
    const char* names[] = {"AMP", "TIME", "INL", "CRL", "X", "Y"};
    for (const char* name : names)
      m_parser->SetScalarVariableValue(name, 0.0);
    // A function that does not parse would give the parser's error value at every node.
    const int warnings = vtkObject::GetGlobalWarningDisplay();
    vtkObject::GlobalWarningDisplayOff();
    const bool ok = !text.trimmed().isEmpty() && m_parser->IsScalarResult();
    vtkObject::SetGlobalWarningDisplay(warnings);
    if (!ok)
      throw CommandException(QStringLiteral("The user function \"%1\" cannot be evaluated.").arg(text));
  }

  double evaluate(double amp, double time, double inl, double crl, double x, double y)
  {
    m_parser->SetScalarVariableValue("AMP", amp);
    m_parser->SetScalarVariableValue("TIME", time);
    m_parser->SetScalarVariableValue("INL", inl);
    m_parser->SetScalarVariableValue("CRL", crl);
    m_parser->SetScalarVariableValue("X", x);
    m_parser->SetScalarVariableValue("Y", y);
    return m_parser->GetScalarResult();
  }

private:
  vtkSmartPointer<vtkFunctionParser> m_parser = vtkSmartPointer<vtkFunctionParser>::New();
};

} // namespace

bool traceWindowRms(const std::vector<float>& trace, const CommandSeismicSurfaceAttributes* command, float t,
                    const double timeRange[3], float& rms)
{
  const double tStart = timeRange[0], tEnd = timeRange[1], tStep = timeRange[2];
  // Kept on the trace, so that a window of any size counts its samples in int.
  const double b = std::min(tEnd, std::max(tStart, static_cast<double>(t - command->getTimeAbove())));
  const double e = std::max(tStart, std::min(tEnd, static_cast<double>(t + command->getTimeBelow())));
  const int n = static_cast<int>((std::max(b, e) - b) / tStep) + 1;
  const int j0 = static_cast<int>((b - tStart) / tStep) + 1;
  std::vector<double> values;
  for (int j = std::max(j0, 0); j < j0 + n && j < static_cast<int>(trace.size()); ++j)
    values.push_back(trace[static_cast<std::size_t>(j)]);
  if (values.empty())
    return false;
  rms = static_cast<float>(Ma::rms(static_cast<int>(values.size()), values.data()));
  return true;
}

void computeSurfaceAttributeGrids(DBaseRef<DBaseSeismicBrickCube> cube, SeismicBrickCubeTraceIterator& traces,
                                  CommandSeismicSurfaceAttributes* command,
                                  std::vector<std::unique_ptr<GridData>>& grids)
{
  const HuxTraceLattice lattice(cube);
  const double* timeRange = lattice.timeRange;
  const QByteArray name = huxArrayName(command->getAttributeName());

  struct Target {
    GridData* grid;
    vtkFloatArray* values;
    vtkImageData* image;
    int nx, ny;
    double tolColumn, tolRow; // half a cube trace spacing, in the grid's nodes
  };
  // A trace sets the node it is nearer to than to any other trace: within
  // half a trace spacing, a rule that holds on any survey's size and angle.
  const double traceColumn = std::hypot(lattice.transX[0], lattice.transY[0]) * lattice.inlineRange[2];
  const double traceRow = std::hypot(lattice.transX[1], lattice.transY[1]) * lattice.crosslineRange[2];
  std::vector<Target> targets;
  for (const auto& grid : grids) {
    vtkImageData* image = grid->getVtkImageData();
    int nx = 0, ny = 0;
    grid->getDimensions(nx, ny);
    auto values = vtkSmartPointer<vtkFloatArray>::New();
    values->SetName(name.constData());
    values->SetNumberOfComponents(1);
    values->SetNumberOfTuples(static_cast<vtkIdType>(nx) * ny);
    values->Fill(static_cast<float>(image->GetScalarTypeMax()));
    // The surface's TIME stays the active scalars the interpolation reads.
    image->GetPointData()->AddArray(values);
    double spacing[3];
    image->GetSpacing(spacing);
    const double tolColumn = spacing[0] > 0.0 ? 0.5 * traceColumn / spacing[0] : 0.0;
    const double tolRow = spacing[1] > 0.0 ? 0.5 * traceRow / spacing[1] : 0.0;
    targets.push_back({grid.get(), values, image, nx, ny, tolColumn, tolRow});
  }

  const int type = command->getAttributeType();
  std::unique_ptr<UserFunction> function;
  if (type == UserDefined)
    function = std::make_unique<UserFunction>(command->getUserFunction());

  ProgressReporter progress(QStringLiteral("Seismic Surface Attributes"), 0, traces.pillarCount() + 1);
  std::vector<SeismicBrickCubeTraceIterator::Trace> pillar;
  for (int k = 0; traces.nextPillar(pillar);) {
    for (const auto& trace : pillar) {
      double I, C, x, y;
      if (!lattice.place(trace.inlineIndex, trace.crosslineIndex, I, C, x, y))
        continue;
      const std::vector<float>& s = trace.samples;
      for (Target& target : targets) {
        double column = 0.0, row = 0.0;
        target.grid->x_y_to_col_row(x, y, column, row);
        // A trace between nodes (a grid coarser than the cube) would overwrite
        // the node before it with its own value: only the trace on a node sets it.
        const double nearCol = std::round(column), nearRow = std::round(row);
        if (std::fabs(column - nearCol) >= target.tolColumn || std::fabs(row - nearRow) >= target.tolRow)
          continue;
        const int col = static_cast<int>(nearCol), r = static_cast<int>(nearRow);
        if (col < 0 || col >= target.nx || r < 0 || r >= target.ny)
          continue;
        // The node's own time: the trace stands for it.
        bool valid = false;
        const float t = static_cast<float>(target.grid->getValue(col, r, &valid, QString()));
        if (!valid)
          continue;
        float m = 0.0f;
        bool have = true;
        switch (type) {
        case Amplitude:
          have = amplitudeAt(s, t, timeRange, m);
          break;
        case Rms:
          have = traceWindowRms(s, command, t, timeRange, m);
          break;
        case Facies:
          m = -2.0f;
          break;
        case AmplitudeAnomaly:
          m = -3.0f;
          break;
        case UserDefined: {
          const int j = static_cast<int>((t - timeRange[0]) / timeRange[2]) + 1;
          have = inside(j, s);
          if (have)
            m = static_cast<float>(function->evaluate(s[static_cast<std::size_t>(j)], t, I, C, x, y));
          break;
        }
        default:
          have = false;
        }
        if (!have)
          continue;
        int ijk[3] = {col, r, 0};
        target.values->SetValue(target.image->ComputePointId(ijk), m);
      }
    }
    progress.setValue(++k);
  }
}

void executeSeismicSurfaceAttribute(DBaseRef<DBaseSeismicBrickCube> cube, CommandSeismicSurfaceAttributes* command)
{
  // A script can type any number; a window or time that is no number means nothing.
  const std::pair<const char*, float> times[] = {{"startTime", command->getStartTime()},
                                                 {"endTime", command->getEndTime()},
                                                 {"timeAbove", command->getTimeAbove()},
                                                 {"timeBelow", command->getTimeBelow()}};
  for (const auto& time : times)
    if (!std::isfinite(time.second))
      throw CommandException(QStringLiteral("%1 is %2: it must be a finite time.")
                                 .arg(QLatin1String(time.first))
                                 .arg(double(time.second)));
  const double angle = cube->calculateAngle();
  SeismicBrickCubeTraceIterator traces(cube->get_brick_reader(), HuxTraceLattice(cube).samplesPerTrace());
  const QString seismicText = command->getSurfaceSeismic();
  if (seismicText.isEmpty())
    return;
  const DBaseRef<DBaseObject> seismic =
      Projects::project(projectFromReference(seismicText)).project().get_ref(objectPathFromReference(seismicText));
  if (seismic.null())
    throw CommandException(QStringLiteral("The seismic object \"%1\" was not found.").arg(seismicText));

  HuxScopedDatabase db(seismic);
  db.open(false);
  const QString dataset = command->getSurfaceDataset();
  // Refused before any grid is read: nothing is left half written.
  const QString refused = huxAttributeStoreRefusal(db, dataset, command->getAttributeName());
  if (!refused.isEmpty())
    throw CommandException(refused);
  // Row by row: rows that share a surface name keep their own grids.
  const QList<int> rows = db.surfaceIds(dataset, QString());
  std::vector<std::unique_ptr<GridData>> grids;
  for (int row : rows) {
    vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkDataById(dataset, row);
    if (!grid) {
      QString name;
      db.surfaceName(dataset, row, name);
      throw CommandException(QStringLiteral("The grid of surface \"%1\" cannot be read.").arg(name));
    }
    grids.push_back(std::make_unique<GridData>(grid));
    grids.back()->setRotationAngleDegrees(angle);
  }
  computeSurfaceAttributeGrids(cube, traces, command, grids);
  const QStringList names{command->getAttributeName()};
  for (std::size_t k = 0; k < grids.size(); ++k) {
    vtkSmartPointer<vtkStructuredPoints> points = grids[k]->getVtkStructuredPoints();
    db.updateSurfaceVtkDataById(dataset, rows[static_cast<int>(k)], points);
    db.updateSurfaceAttributesById(dataset, rows[static_cast<int>(k)], points, names);
  }
  db.addAttributeNames(dataset, names);
  db.close();
}

} // namespace Kalvor
