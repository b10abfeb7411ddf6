#include "TestThreads.h"

#include <QAtomicInt>
#include <QThread>

#include <memory>
#include <vector>

namespace TestThreads {

QStringList run(int count, const std::function<QString(int t, const std::function<void()>& allReady)>& body)
{
    QAtomicInt ready = 0;
    // QThread::wait() synchronises inside Qt, out of ThreadSanitizer's sight;
    // this counter shows it that every result is written before it is read.
    QAtomicInt finished = 0;
    const std::function<void()> allReady = [&] {
        ready.fetchAndAddOrdered(1);
        while (ready.loadAcquire() < count)
            QThread::yieldCurrentThread();
    };
    QStringList failures(count);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < count; ++t) {
        threads.emplace_back(QThread::create([&, t] {
            failures[t] = body(t, allReady);
            finished.fetchAndAddRelease(1);
        }));
    }
    for (auto& thread : threads)
        thread->start();
    for (auto& thread : threads)
        thread->wait(300000);
    if (finished.loadAcquire() != count)
        failures.append("a thread did not finish");
    return failures;
}

} // namespace TestThreads
