// A small job wizard driven as a user would: pages gate Next, Finish runs a
// thread job whose lines and progress, sent from the job thread and from an
// OpenMP loop, reach the running page; postProcess ends the run in the GUI thread.

#include <JobInfoEvent.h>
#include <JobProgressEvent.h>
#include <JobProgressEventType.h>
#include <JobWizard.h>
#include <JobWizardInputPage.h>
#include <JobWizardOutputPage.h>
#include <JobWizardParaPage.h>
#include <JobWizardRunningPage.h>
#include <JobWorker.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTime>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <map>
#include <stdexcept>

using namespace Kalvor;

namespace {

// Puts one line edit on whichever page base it is given, so the input and output pages gate Next
// by the same rule. The page does not announce its own edits: TestWizard connects textChanged to
// the wizard, which then asks pageIsFinished again.
template <class Base>
class FieldPage : public Base {
public:
  FieldPage()
  {
    field = new QLineEdit(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field);
  }
  // The text is not trimmed, so a single space already counts as finished.
  bool pageIsFinished() const override { return !field->text().isEmpty(); }
  QLineEdit* field;
};

constexpr int kWorkerLines = 20;
// In chunks of 7 this makes 57 full chunks and a last one holding index 399 alone, so the loop
// also covers an uneven split.
constexpr int kLoopLines = 400;

// Reports from its own thread, then from every thread of a parallel loop, as
// the tracking and surface jobs do; fails on request.
class CountingJob : public JobWorker {
public:
  explicit CountingJob(JobWizard* wizard) : JobWorker(wizard) {}

  QString input;  // copied in by runJob before the thread starts
  // Tests write this only before a run or after its postProcess, so it never changes while work()
  // may read it.
  bool failAfterWorkerLines = false;

  void run() override
  {
    // An exception that leaves QThread::run ends the whole program. Passing the work through here
    // turns it into a line on the running page, and the thread still finishes, so postProcess runs
    // after a failure too.
    runReportingErrors([this] { work(); });
  }

private:
  void work()
  {
    for (int i = 0; i < kWorkerLines; ++i) {
      updateRunningInfo(QString("worker %1").arg(i));
      // Counts finished items, so i = 0 gives 5 and i = 19 gives exactly 100, the value the item
      // bar must end on.
      updateRunningProgress((i + 1) * 100 / kWorkerLines, JobProgressOverItems);
    }
    // Thrown after the last worker line and before the loop, so a failed run shows all worker
    // lines, then the error, and no loop line. It also stays outside the parallel region, which an
    // exception must not leave.
    if (failAfterWorkerLines)
      throw std::runtime_error("Cube file " + input.toStdString() + " is missing");
    JobWizardRunningPage* page = wizard()->runningPage();
    // Shared by the loop threads. fetch_add returns the old count, so adding 1 gives each
    // iteration its own number from 1 to 400: the first three give 0 percent, the fourth 1, the
    // last 100.
    std::atomic<int> done{0};
#pragma omp parallel for schedule(dynamic, 7) num_threads(4)
    for (int i = 0; i < kLoopLines; ++i) {
      page->setInfoMessage(QString("loop %1 %2").arg(omp_get_thread_num()).arg(i));
      page->setProgress((done.fetch_add(1) + 1) * 100 / kLoopLines, 2235);
    }
  }
};

// Runs the job the way a real wizard would and keeps counters for the tests. Finish leads to
// runJob, which copies the input and starts the thread; the thread's finished signal leads to
// postProcess, which gives the buttons back. The members are touched in the GUI thread, apart from
// what the job reads through its own fields and the running page.
class TestWizard : public JobWizard {
public:
  TestWizard()
  {
    input = new FieldPage<JobWizardInputPage>;
    // Without this connection typing would not reach the wizard, and Next would stay as it was
    // when the page was shown.
    connect(input->field, &QLineEdit::textChanged, this, &JobWizard::inputPageChanged);
    setupInputPage(input);
    setupParaPage(new JobWizardParaPage);
    output = new FieldPage<JobWizardOutputPage>;
    connect(output->field, &QLineEdit::textChanged, this, &JobWizard::outputPageChanged);
    setupOutputPage(output);
    setupRunningPage(new JobWizardRunningPage);
    job = new CountingJob(this);
    // The signal is emitted in the job thread while the wizard lives in the GUI thread, so the
    // call is queued and runs from the GUI event loop, behind the reports the job has already
    // posted. The call is virtual and reaches the override below.
    connect(job, &QThread::finished, this, &JobWizard::postProcess);
  }
  // Destroying a QThread that is still running aborts the program, so a test that starts a run
  // must wait for postProcess before its wizard goes out of scope.
  ~TestWizard() override { delete job; }

  void nextButtonPushed(QWidget* page) override
  {
    // Noted before the base class acts, so the list holds the page being left and not the one
    // being entered.
    leftPages.append(page);
    JobWizard::nextButtonPushed(page);
  }
  void runJob() override
  {
    ++runs;
    // Widgets may be read only in the GUI thread, so the text is copied here, before start, and
    // the job works from its copy.
    job->input = input->field->text();
    finishButton()->setEnabled(false);
    cancelButton()->setEnabled(false);
    job->start(QThread::NormalPriority);
    // Posted after start, so the job's first lines can get in ahead of it. The test therefore
    // counts this line and does not check its place.
    post("Job is started at " + QTime::currentTime().toString());
  }
  void postProcess() override
  {
    postProcessInGuiThread = QThread::currentThread() == qApp->thread();
    // Posted and not written directly, so it queues behind the job's own lines and ends up last in
    // the view.
    post("Job is finished at " + QTime::currentTime().toString());
    finishButton()->setEnabled(true);
    cancelButton()->setEnabled(true);
    cancelButton()->setText("Finish");
    QApplication::beep();
    // Raised last, so whoever waits on the count finds the buttons already set.
    ++postProcessed;
  }
  void showJobDescription() override
  {
    ++descriptions;
    // Coming to the page during a run must keep the lines shown so far and must not offer a second
    // start.
    if (job->isRunning()) {
      finishButton()->setEnabled(false);
      return;
    }
    // The view is cleared at once, but the description arrives only with the next pass of the
    // event loop. Tests have to process events before they read it.
    runningPage()->messageView()->clear();
    runningPage()->stepProgressBar()->hide();
    runningPage()->itemProgressBar()->hide();
    post("JOB DESCRIPTION\nInput : " + input->field->text() + "\n");
  }

  // The event queue takes ownership of the new event and deletes it after delivery.
  void post(const QString& text) { QCoreApplication::postEvent(runningPage(), new JobInfoEvent(text)); }

  FieldPage<JobWizardInputPage>* input;
  FieldPage<JobWizardOutputPage>* output;
  CountingJob* job;
  QList<QWidget*> leftPages;
  int runs = 0;
  int descriptions = 0;
  int postProcessed = 0;
  bool postProcessInGuiThread = false;
};

void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Lets the event loop run until the run count has ended in postProcess, then
// delivers what postProcess posted.
void waitForPostProcess(const TestWizard& wizard, int count)
{
  QElapsedTimer clock;
  clock.start();
  // Gives up after ten minutes without failing, so callers must assert postProcessed themselves.
  // Each pass is limited to about 20 ms so the count is looked at often.
  while (wizard.postProcessed < count && clock.elapsed() < 600000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QCoreApplication::processEvents();
}

QStringList shownLines(const TestWizard& wizard)
{
  QStringList lines = wizard.runningPage()->messageView()->toPlainText().split('\n');
  // Text that ends in a newline splits into one extra empty string. Only that one is dropped;
  // empty lines further up are kept.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

// Expects a new wizard on its input page. The second Next passes the parameter page, which needs
// no entry, and the final event pass delivers the job description.
void fillPagesAndReachRunningPage(TestWizard& wizard)
{
  QTest::keyClicks(wizard.input->field, "cube A");
  click(wizard.nextButton());
  click(wizard.nextButton());
  QTest::keyClicks(wizard.output->field, "SUR_1");
  click(wizard.nextButton());
  QCoreApplication::processEvents();
}

} // namespace

TEST(JobWizardPaging, NextFollowsPageIsFinishedAndFinishWaitsForTheRunningPage)
{
  TestWizard wizard;
  wizard.show();

  EXPECT_EQ(wizard.currentPage(), wizard.inputPage());
  EXPECT_FALSE(wizard.backButton()->isEnabled());
  EXPECT_FALSE(wizard.nextButton()->isEnabled());
  EXPECT_FALSE(wizard.finishButton()->isEnabled());

  click(wizard.nextButton());  // disabled: stays
  EXPECT_EQ(wizard.currentPage(), wizard.inputPage());
  EXPECT_TRUE(wizard.leftPages.isEmpty());

  QTest::keyClicks(wizard.input->field, "cube A");
  EXPECT_TRUE(wizard.nextButton()->isEnabled());
  // Emptying the field has to take Next away again, so the gate works in both directions.
  wizard.input->field->clear();
  EXPECT_FALSE(wizard.nextButton()->isEnabled());
  QTest::keyClicks(wizard.input->field, "cube A");

  click(wizard.nextButton());
  EXPECT_EQ(wizard.currentPage(), wizard.paraPage());
  EXPECT_TRUE(wizard.backButton()->isEnabled());
  EXPECT_TRUE(wizard.nextButton()->isEnabled());  // a plain page is always finished

  click(wizard.nextButton());
  EXPECT_EQ(wizard.currentPage(), wizard.outputPage());
  EXPECT_FALSE(wizard.nextButton()->isEnabled());
  EXPECT_EQ(wizard.descriptions, 0);
  QTest::keyClicks(wizard.output->field, "SUR_1");
  EXPECT_TRUE(wizard.nextButton()->isEnabled());

  click(wizard.nextButton());
  EXPECT_EQ(wizard.currentPage(), wizard.runningPage());
  EXPECT_FALSE(wizard.nextButton()->isEnabled());
  EXPECT_TRUE(wizard.finishButton()->isEnabled());
  EXPECT_EQ(wizard.descriptions, 1);
  QList<QWidget*> expectedLeft{wizard.inputPage(), wizard.paraPage(), wizard.outputPage()};
  EXPECT_EQ(wizard.leftPages, expectedLeft);
  QCoreApplication::processEvents();
  EXPECT_EQ(shownLines(wizard), (QStringList{"JOB DESCRIPTION", "Input : cube A"}));

  click(wizard.backButton());
  EXPECT_EQ(wizard.currentPage(), wizard.outputPage());
  EXPECT_FALSE(wizard.finishButton()->isEnabled());
  // An edit of a page that is not shown leaves the buttons alone.
  wizard.input->field->clear();
  EXPECT_TRUE(wizard.nextButton()->isEnabled());
  EXPECT_EQ(wizard.runs, 0);

  click(wizard.cancelButton());
  EXPECT_FALSE(wizard.isVisible());
  EXPECT_EQ(wizard.result(), QDialog::Rejected);
}

TEST(JobWizardThreadJob, LinesAndProgressFromAllThreadsArriveInOrderThenPostProcessRuns)
{
  TestWizard wizard;
  wizard.show();
  fillPagesAndReachRunningPage(wizard);

  click(wizard.finishButton());
  EXPECT_EQ(wizard.runs, 1);
  // The click has called runJob directly and no events have been processed since. Even if the job
  // is already done, the queued postProcess cannot have enabled the buttons yet.
  EXPECT_FALSE(wizard.finishButton()->isEnabled());
  EXPECT_FALSE(wizard.cancelButton()->isEnabled());
  waitForPostProcess(wizard, 1);
  ASSERT_EQ(wizard.postProcessed, 1);
  EXPECT_TRUE(wizard.postProcessInGuiThread);

  const QStringList lines = shownLines(wizard);
  // The two description lines, the start line and the finish line are the least a run can show.
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines.first(), "JOB DESCRIPTION");
  EXPECT_TRUE(lines.last().startsWith("Job is finished at "));
  EXPECT_EQ(lines.filter(QRegularExpression("^Job is started at ")).size(), 1);

  int nextWorkerLine = 0;
  std::map<int, int> lastLoopIndexOfThread;
  int loopLines = 0;
  for (const QString& line : lines) {
    const QStringList words = line.split(' ');
    if (words.first() == "worker") {
      // Comparing with a running number catches lost, doubled and swapped lines alike.
      EXPECT_EQ(words.at(1).toInt(), nextWorkerLine++);
      EXPECT_EQ(loopLines, 0) << "the worker's lines come before the loop's";
    } else if (words.first() == "loop") {
      const int thread = words.at(1).toInt();
      const int index = words.at(2).toInt();
      // Lines of different threads may mix freely, so order is checked per thread number. A
      // thread's first line has nothing to be compared with.
      auto last = lastLoopIndexOfThread.find(thread);
      if (last != lastLoopIndexOfThread.end()) {
        EXPECT_LT(last->second, index) << "thread " << thread << " out of order";
      }
      lastLoopIndexOfThread[thread] = index;
      ++loopLines;
    }
  }
  EXPECT_EQ(nextWorkerLine, kWorkerLines);
  EXPECT_EQ(loopLines, kLoopLines);

  EXPECT_TRUE(wizard.runningPage()->itemProgressBar()->isVisible());
  // These reports all come from the one job thread and keep their order, so the last one shown
  // must be 100.
  EXPECT_EQ(wizard.runningPage()->itemProgressBar()->value(), 100);
  EXPECT_TRUE(wizard.runningPage()->stepProgressBar()->isVisible());
  // Loop threads post their counts in any order, so the last one shown may be
  // below 100.
  EXPECT_GT(wizard.runningPage()->stepProgressBar()->value(), 0);

  EXPECT_TRUE(wizard.finishButton()->isEnabled());
  EXPECT_TRUE(wizard.cancelButton()->isEnabled());
  EXPECT_EQ(wizard.cancelButton()->text(), "Finish");
}

TEST(JobWizardThreadJob, AnExceptionInTheJobBecomesALineAndTheWizardCanRunAgain)
{
  TestWizard wizard;
  wizard.show();
  fillPagesAndReachRunningPage(wizard);
  wizard.job->failAfterWorkerLines = true;

  click(wizard.finishButton());
  waitForPostProcess(wizard, 1);
  ASSERT_EQ(wizard.postProcessed, 1);
  QStringList lines = shownLines(wizard);
  // The name in the message was typed on the input page, so this also shows that the copy made in
  // runJob reached the job.
  const int errorLine = lines.indexOf("Cube file cube A is missing");
  ASSERT_GE(errorLine, 0) << lines.join('\n').toStdString();
  EXPECT_EQ(lines.filter(QRegularExpression("^worker ")).size(), kWorkerLines);
  EXPECT_GT(errorLine, lines.lastIndexOf(QRegularExpression("^worker ")));
  EXPECT_TRUE(lines.filter(QRegularExpression("^loop ")).isEmpty());
  EXPECT_TRUE(lines.last().startsWith("Job is finished at "));

  // Finish is pressed as soon as postProcess has enabled it: the job thread
  // may still be winding down, and the run must not be dropped.
  wizard.job->failAfterWorkerLines = false;
  click(wizard.finishButton());
  EXPECT_EQ(wizard.runs, 2);
  waitForPostProcess(wizard, 2);
  ASSERT_EQ(wizard.postProcessed, 2);
  lines = shownLines(wizard);
  // The failed run left no loop lines, so the full count belongs to the second run alone.
  EXPECT_EQ(lines.filter(QRegularExpression("^loop ")).size(), kLoopLines);
  EXPECT_TRUE(lines.last().startsWith("Job is finished at "));

  // Going back and on again shows a fresh description with the bars hidden.
  click(wizard.backButton());
  click(wizard.nextButton());
  QCoreApplication::processEvents();
  EXPECT_EQ(shownLines(wizard), (QStringList{"JOB DESCRIPTION", "Input : cube A"}));
  EXPECT_FALSE(wizard.runningPage()->stepProgressBar()->isVisible());
  EXPECT_FALSE(wizard.runningPage()->itemProgressBar()->isVisible());
}

namespace {

// A dialog that takes a job's reports itself, as the surface display does.
class ReportRecorder : public QObject {
public:
  QStringList reports;

protected:
  // Whatever is not an info event is cast to a progress event, so no other custom event may be
  // posted to this object.
  void customEvent(QEvent* event) override
  {
    if (event->type() == JobInfoEvent::InfoEventType)
      reports << "info " + static_cast<JobInfoEvent*>(event)->text();
    else
      reports << QString("progress %1 %2")
                     .arg(static_cast<int>(event->type()))
                     .arg(static_cast<JobProgressEvent*>(event)->percentage());
  }
};

// Used without starting a thread: the test calls run() directly, so the reports are posted from
// the calling thread.
class ReportingJob : public JobWorker {
public:
  ReportingJob() : JobWorker(nullptr) {}
  void run() override
  {
    updateRunningInfo("loading surface S1");
    updateRunningProgress(50, QEvent::Type(2235));
    updateRunningProgress(100, JobProgressOverItems);
    // An int is not a std::exception and has no message to show, so this takes the path that
    // reports an unknown error.
    runReportingErrors([] { throw 42; });
  }
};

} // namespace

TEST(JobWorkerReceiver, ReportsGoToTheReceiverSetAndNowhereWithoutOne)
{
  ReportingJob job;
  EXPECT_EQ(job.eventReceiver(), nullptr);
  job.run();  // no wizard, no receiver: nothing is posted, nothing breaks
  QCoreApplication::processEvents();

  ReportRecorder recorder;
  job.setEventReceiver(&recorder);
  job.run();  // in the GUI thread, as a job used without a wizard is run
  EXPECT_TRUE(recorder.reports.isEmpty()) << "reports are posted, not sent";
  QCoreApplication::processEvents();
  // Exactly four reports, in the order made, also shows that nothing from the run without a
  // receiver was kept and delivered later.
  EXPECT_EQ(recorder.reports,
            (QStringList{"info loading surface S1", "progress 2235 50", "progress 2236 100",
                         "info The job stopped on an unknown error."}));
}

TEST(JobWizardRunningPage, ShowsEachTextOnItsOwnLineAndProgressOnTheBarOfItsType)
{
  JobWizardRunningPage page;
  page.show();
  page.setInfoMessage("first");
  // A text that brings its own final newline gets no second one, while the empty text below still
  // takes a line: hence one newline after "lines" and one more for the empty text.
  page.setInfoMessage("two\nlines\n");
  page.setInfoMessage("");
  page.setProgress(140, JobProgressInStep);  // kept within 0 to 100
  page.setProgress(-5, JobProgressOverItems);
  QCoreApplication::postEvent(&page, new JobProgressEvent(70, 2300));  // not a progress type
  EXPECT_TRUE(page.messageView()->toPlainText().isEmpty());
  QCoreApplication::processEvents();
  EXPECT_EQ(page.messageView()->toPlainText(), "first\ntwo\nlines\n\n");
  EXPECT_TRUE(page.stepProgressBar()->isVisible());
  // The value 140 is cut to 100 and -5 to 0. The event of type 2300 carries 70, which must show up
  // on neither bar.
  EXPECT_EQ(page.stepProgressBar()->value(), 100);
  EXPECT_TRUE(page.itemProgressBar()->isVisible());
  EXPECT_EQ(page.itemProgressBar()->value(), 0);
  EXPECT_TRUE(page.pageIsFinished());
}
