#pragma once
// The stepping rules of the tracking scan. A step moves first and the entry
// it arrives at is shown; only then does the index wrap at either end, so a
// step beyond an end shows nothing. Passing an end without loop stops the film.

namespace Kalvor {

struct HuxTrackingFilm {
  int index = 0;
  int indexStep = 1;
  bool loop = false;

  // Moves by one step when the index is on an entry; true when it moved
  // (the caller then shows the entry arrived at).
  bool move(bool forward, int count)
  {
    if (index < 0 || index >= count)
      return false;
    index += forward ? indexStep : -indexStep;
    return true;
  }

  // Wraps the index after a move; true when the film must stop.
  bool wrap(bool forward, int count)
  {
    bool stop = false;
    if (forward) {
      if (index <= 0)
        index = 0;
      if (index >= count) {
        index = 0;
        stop = !loop;
      }
    } else {
      if (index < 0) {
        index = count - 1;
        stop = !loop;
      }
      if (index >= count)
        index = count - 1;
    }
    return stop;
  }
};

} // namespace Kalvor
