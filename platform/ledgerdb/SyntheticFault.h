#pragma once
// A vertical fault plane of a synthetic model: the traces with
// normalInline * i + normalCrossline * j > offset (i, j the inline and
// crossline indices from 0) lie on its moved side, where every reflector
// lies `throwMs` later.

namespace Kalvor {

struct SyntheticFault {
  double normalInline = 1.0;
  double normalCrossline = 0.0;
  double offset = 0.0;
  double throwMs = 20.0;

  bool moves(int i, int j) const { return normalInline * i + normalCrossline * j > offset; }
};

} // namespace Kalvor
