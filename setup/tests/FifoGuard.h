#pragma once
// A FIFO for tests of readers that must refuse one without waiting for a writer. A reader that
// does wait (a blocking open or read) is freed after a long while by a writer that closes at
// once, so that a wrong reader fails its test instead of hanging the test run.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class FifoGuard {
 public:
  explicit FifoGuard(const QString& path) : path_(QFile::encodeName(path)) {
    made_ = ::mkfifo(path_.constData(), 0600) == 0;
    if (made_) watcher_ = std::thread([this] { Watch(); });
  }
  FifoGuard(const FifoGuard&) = delete;
  FifoGuard& operator=(const FifoGuard&) = delete;
  ~FifoGuard() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    if (watcher_.joinable()) watcher_.join();
    ::unlink(path_.constData());
  }

  bool Made() const { return made_; }
  // True when a reader had to be freed: it waited on the FIFO.
  bool ReaderWaited() const { return freed_; }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) return;
    // A writer that closes at once ends a reader's wait in open() and in read() alike; opening
    // the writing end fails until a reader is there.
    while (!done_) {
      const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        ::close(fd);
        freed_ = true;
      }
      wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; });
    }
  }

  QByteArray path_;
  bool made_ = false;
  std::atomic<bool> freed_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread watcher_;
};
