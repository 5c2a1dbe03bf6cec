/*
 * Holds the process's one list of colour tables, which starts with two ramps and grows at its end.
 * The model owns the tables and hands out plain pointers; as rows are not removed or reordered, a
 * row number keeps meaning the same table.
 */
#include "ColorTableModel.h"

#include <vtkLookupTable.h>

namespace Kalvor {

namespace {

std::unique_ptr<ColorTable> rampTable(double hueFrom, double hueTo, double saturation)
{
  auto lookup = vtkSmartPointer<vtkLookupTable>::New();
  lookup->SetNumberOfTableValues(256);
  lookup->SetHueRange(hueFrom, hueTo);
  lookup->SetSaturationRange(saturation, saturation);
  // Without saturation the hue has no effect, so brightness must run from 0 to 1 to give a grey
  // ramp; with it, brightness stays full and the hue alone changes.
  lookup->SetValueRange(saturation > 0 ? 1.0 : 0.0, 1.0);
  lookup->Build();
  auto table = std::make_unique<ColorTable>();
  table->setVtkTable(lookup);
  return table;
}

} // namespace

ColorTableModel::ColorTableModel()
{
  m_tables.emplace_back(QStringLiteral("Default"), rampTable(0.667, 0.0, 1.0));
  m_tables.emplace_back(QStringLiteral("Grey"), rampTable(0.0, 0.0, 0.0));
}

ColorTableModel* ColorTableModel::instance()
{
  // Never deleted, so pointers from cTable stay good until the process ends.
  static ColorTableModel* model = new ColorTableModel;
  return model;
}

int ColorTableModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : int(m_tables.size());
}

QVariant ColorTableModel::data(const QModelIndex& index, int role) const
{
  if (!index.isValid() || index.row() >= int(m_tables.size()) || role != Qt::DisplayRole)
    return QVariant();
  return m_tables[std::size_t(index.row())].first;
}

ColorTable* ColorTableModel::cTable(int row) const
{
  return row >= 0 && row < int(m_tables.size()) ? m_tables[std::size_t(row)].second.get() : nullptr;
}

int ColorTableModel::indexOf(const QString& label) const
{
  // With duplicate labels the first row wins.
  for (std::size_t i = 0; i < m_tables.size(); ++i)
    if (m_tables[i].first == label)
      return int(i);
  return -1;
}

void ColorTableModel::addTable(const QString& label, std::unique_ptr<ColorTable> table)
{
  // The new row's number is the current count, so it must be taken before the append.
  beginInsertRows(QModelIndex(), int(m_tables.size()), int(m_tables.size()));
  m_tables.emplace_back(label, std::move(table));
  endInsertRows();
}

} // namespace Kalvor
