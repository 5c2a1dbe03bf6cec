#pragma once
// A message hook for dialog tests: it records each message's text (and title)
// and answers with the next queued button, or with `unanswered` when the
// queue is empty.

#include "HuxDialogHooks.h"

#include <QStringList>

#include <deque>
#include <functional>

inline std::function<int(const Kalvor::HuxMessage&)> answeringMessages(QStringList& texts, QStringList* titles,
                                                                       std::deque<int>& answers, int unanswered = -1)
{
  return [&texts, titles, &answers, unanswered](const Kalvor::HuxMessage& m) {
    texts << m.text;
    if (titles)
      *titles << m.title;
    if (answers.empty())
      return unanswered;
    const int a = answers.front();
    answers.pop_front();
    return a;
  };
}
