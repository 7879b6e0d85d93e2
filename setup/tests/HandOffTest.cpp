/*
 * Runs real child processes, mostly short /bin/sh scripts, and checks what comes back: exit codes,
 * kept error text, thrown errors and the order of cursor calls. Scripts report through files in a
 * temporary folder, which are read only after the call returns, so the tests need no other
 * synchronisation with the child. The fixture records the cursor changes, which must be on and
 * then off after success, failure and early end alike.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <vector>

#include "core/HandOff.h"
#include "core/SetupError.h"

namespace {

struct JoinCase {
  const char* folder;
  const char* name;
  const char* expected;
};

void PrintTo(const JoinCase& c, std::ostream* os) {
  *os << c.folder << " + " << c.name;
}

class JoinPathTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinPathTest, PutsExactlyOneSeparatorBetween) {
  EXPECT_EQ(JoinPath(GetParam().folder, GetParam().name), GetParam().expected);
}

// A folder that already ends in a separator gets no second one, and an empty folder gets none at
// all, so that "x" stays a relative path instead of becoming "/x".
INSTANTIATE_TEST_SUITE_P(Cases, JoinPathTest,
                         testing::Values(JoinCase{"/a/", "x", "/a/x"}, JoinCase{"/a", "x", "/a/x"},
                                         JoinCase{"C:\\A\\", "x", "C:\\A\\x"},
                                         JoinCase{"", "x", "x"}, JoinCase{"/", "x", "/x"}));

TEST(GetTempDirTest, EndsInASeparatorAndExists) {
  const QString dir = GetTempDir();
  EXPECT_TRUE(dir.endsWith('/'));
  EXPECT_TRUE(QDir(dir).exists());
}

class RunProcessTest : public testing::Test {
 protected:
  QString WriteScript(const QString& path, const QByteArray& body) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body);
    // Linux refuses to execute a file that is still open for writing, so the script is closed
    // before it is run.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }

  // The marker tells a file that was never written from one the child left empty.
  static QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  // The handler keeps a pointer to the fixture, so it must not outlive the test.
  BusyCursorHandler Recorder() {
    return [this](bool busy) { cursor_.push_back(busy); };
  }

  QTemporaryDir dir_;
  std::vector<bool> cursor_;
};

TEST_F(RunProcessTest, ReturnsExitCodeWithCursorOnThenBack) {
  EXPECT_EQ(RunProcessAndWait("/bin/sh", {"-c", "exit 7"}, Recorder()), 7);
  EXPECT_EQ(cursor_, (std::vector<bool>{true, false}));
}

TEST_F(RunProcessTest, ArgumentsWithBlanksAndQuotesArriveIntact) {
  const QString out = dir_.filePath("args");
  const QStringList args{"two words", "a \"quoted\" 'text'", "$(touch pwned); *", ""};
  // With sh -c the first argument after the script becomes $0, here the output file, and the rest
  // become $@. printf repeats its format for each of them, so the empty last argument shows as the
  // second bar of the final "||".
  EXPECT_EQ(
      RunProcessAndWait("/bin/sh", QStringList{"-c", "printf '%s|' \"$@\" > \"$0\"", out} + args),
      0);
  EXPECT_EQ(ReadAll(out), "two words|a \"quoted\" 'text'|$(touch pwned); *||");
  EXPECT_FALSE(QFile::exists(dir_.filePath("pwned")));
}

TEST_F(RunProcessTest, HandOffPassesPathsWithBlanksToTheManager) {
  ASSERT_TRUE(QDir(dir_.path()).mkpath("App Manager \"x\""));
  ASSERT_TRUE(QDir(dir_.path()).mkpath("My Setup"));
  const QString received = dir_.filePath("received");
  // The script writes the argument count before the path: a path split at its blank would give 2
  // instead of 1.
  const QString manager =
      WriteScript(dir_.filePath("App Manager \"x\"/CEAPPMGR"),
                  "printf '%s|%s' \"$#\" \"$1\" > '" + received.toUtf8() + "'\n");
  EXPECT_EQ(RunAppManagerAndWait(manager, dir_.filePath("My Setup/"), "Vornik.ini"), 0);
  EXPECT_EQ(ReadAll(received), "1|" + dir_.filePath("My Setup/Vornik.ini").toUtf8());
}

TEST_F(RunProcessTest, UnknownProgramRaisesSystemErrorAndCursorComesBack) {
  try {
    RunProcessAndWait(dir_.filePath("no such program"), {}, Recorder());
    FAIL() << "no error";
  } catch (const ESetupError& error) {
    EXPECT_TRUE(error.Message().contains("Code: 2.")) << error.what();
    EXPECT_TRUE(error.Message().contains("No such file or directory")) << error.what();
  }
  EXPECT_EQ(cursor_, (std::vector<bool>{true, false}));
}

TEST_F(RunProcessTest, NonExecutableFileRaises) {
  const QString path = dir_.filePath("plain.txt");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_THROW(RunProcessAndWait(path, {}), ESetupError);
}

// A pipe holds far less than 8 MB, so a caller that reads one stream to its end before the other
// would leave the child blocked in a write.
TEST_F(RunProcessTest, ChildWritingMegabytesToBothStreamsDoesNotBlock) {
  EXPECT_EQ(
      RunProcessAndWait("/bin/sh", {"-c",
                                    "head -c 8000000 /dev/zero; head -c 8000000 /dev/zero >&2;"
                                    " exit 3"}),
      3);
}

// The silent setup logs why the manager failed: the start of its standard error is kept, its
// standard output never, and a child that writes megabytes is capped, not waited for.
TEST_F(RunProcessTest, KeepsTheStartOfTheChildsErrorOutput) {
  QString said;
  EXPECT_EQ(RunProcessAndWait("/bin/sh", {"-c", "echo out; echo first >&2; echo last >&2; exit 5"},
                              {}, {}, &said),
            5);
  EXPECT_EQ(said, QStringLiteral("first\nlast\n"));
  // tr turns the zero bytes into letters, so a kept byte is one character and the size can be
  // compared with the cap. The exit code is that of tr, which would fail if its pipe were closed
  // at the cap.
  EXPECT_EQ(RunProcessAndWait("/bin/sh", {"-c", "head -c 8000000 /dev/zero | tr '\\0' x >&2"},
                              {}, {}, &said),
            0);
  EXPECT_EQ(said.size(), static_cast<qsizetype>(kMaxKeptErrorOutput));
}

TEST_F(RunProcessTest, ChildReadingItsInputSeesEndOfFile) {
  EXPECT_EQ(RunProcessAndWait("/bin/sh", {"-c", "cat > /dev/null; exit 4"}), 4);
}

struct PipeFailureCase {
  int freeDescriptors;
  const char* message;
};

void PrintTo(const PipeFailureCase& c, std::ostream* os) {
  *os << c.freeDescriptors << " free";
}

class PipeFailureTest : public testing::TestWithParam<PipeFailureCase> {};

// Leaves room for exactly so many new descriptors that the named pipe is the first to fail.
[[noreturn]] void RunWithDescriptorLimit(int freeDescriptors) {
  // dup returns the lowest free number, so the probes take just the numbers the pipes will get.
  // With 0 to 2 open and 3 wanted they are 3, 4 and 5, and the limit becomes 6: the first pipe
  // takes 3 and 4, and the second finds only 5.
  int highest = -1;
  std::vector<int> probes;
  for (int i = 0; i < freeDescriptors; ++i) probes.push_back(highest = ::dup(0));
  for (const int fd : probes) ::close(fd);
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  const rlim_t previous = limit.rlim_cur;
  limit.rlim_cur = static_cast<rlim_t>(highest + 1);
  ::setrlimit(RLIMIT_NOFILE, &limit);
  try {
    RunProcessAndWait("/bin/true", {});
  } catch (const ESetupError& error) {
    // Sanitizer checks of the call below need descriptors of their own.
    limit.rlim_cur = previous;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    std::fprintf(stderr, "%s\n", error.what());
    std::_Exit(0);
  }
  std::_Exit(1);
}

// The limit is lowered in the child process that EXPECT_EXIT starts, so the test run keeps its own
// descriptors.
TEST_P(PipeFailureTest, NamesThePipeThatCouldNotBeCreated) {
  EXPECT_EXIT(RunWithDescriptorLimit(GetParam().freeDescriptors), testing::ExitedWithCode(0),
              GetParam().message);
}

// A pipe needs two descriptors, so an odd number leaves one over for the pipe that must fail.
INSTANTIATE_TEST_SUITE_P(Cases, PipeFailureTest,
                         testing::Values(PipeFailureCase{1, "^Could not create IN_PIPE\n$"},
                                         PipeFailureCase{3, "^Could not create OUT_PIPE\n$"},
                                         PipeFailureCase{5, "^Could not create ERR_PIPE\n$"}));

TEST_F(RunProcessTest, ChildKilledBySignalEnds) {
  EXPECT_EQ(RunProcessAndWait("/bin/sh", {"-c", "kill -9 $$"}), 128 + 9);
}

// Ending the wait early: a child that honours SIGTERM ends by it; one that ignores it is killed
// after the grace period. Either way it is reaped before the call returns.
struct EarlyEndCase {
  const char* script;
  int exitCode;
  int minimumSlices;  // the callback keeps running while the child is given time to end
};

// TestWithParam would bring in testing::Test a second time, so the parameter comes through the
// interface alone.
class EarlyEndTest : public RunProcessTest, public testing::WithParamInterface<EarlyEndCase> {};

TEST_P(EarlyEndTest, EndsAndReapsTheChild) {
  const QString pidFile = dir_.filePath("pid");
  int slices = 0;
  const int code = RunProcessAndWait(
      "/bin/sh", {"-c", QString::fromLatin1(GetParam().script), pidFile}, Recorder(), [&] {
        // Give the child time to write its id and set up its signal handling first.
        return ++slices < 10;
      });
  EXPECT_EQ(code, GetParam().exitCode);
  EXPECT_GE(slices, GetParam().minimumSlices);
  bool ok = false;
  const pid_t pid = ReadAll(pidFile).trimmed().toInt(&ok);
  ASSERT_TRUE(ok);
  errno = 0;
  // Signal 0 only asks whether the process exists. A zombie still does, so ESRCH proves that it
  // was reaped.
  EXPECT_EQ(::kill(pid, 0), -1) << "the child is still there (not reaped)";
  EXPECT_EQ(errno, ESRCH);
  EXPECT_EQ(cursor_, (std::vector<bool>{true, false}));
}

// The first script ends with 128 + 15 = 143. The second ignores SIGTERM, so at least 50 more
// slices must pass after the tenth before SIGKILL ends it with 128 + 9 = 137.
INSTANTIATE_TEST_SUITE_P(
    Cases, EarlyEndTest,
    testing::Values(EarlyEndCase{"echo $$ > \"$0\"; exec sleep 60", 128 + SIGTERM, 10},
                    EarlyEndCase{"trap '' TERM; echo $$ > \"$0\"; while :; do sleep 0.1; done",
                                 128 + SIGKILL, 60}));

}  // namespace
