#ifndef TESTTHREADS_H
#define TESTTHREADS_H

#include <QString>
#include <QStringList>

#include <functional>

// Threads that start their work at one moment, for the tests of what the
// reader promises to threads.
namespace TestThreads {

// Runs body(t, allReady) in `count` threads; a body calls allReady() once it
// has made what it works on, which returns when every thread has. Returns
// what each thread found wrong (empty: nothing), by thread, and a line more
// when a thread did not finish within five minutes.
QStringList run(int count, const std::function<QString(int t, const std::function<void()>& allReady)>& body);

// Each thread opens a reader of its own on `source`, and once all are open
// works on it; a reader that cannot open, or that holds an error after the
// work, is the thread's failure.
template <typename Reader, typename Source>
QStringList runReaders(int count, const Source& source, const std::function<QString(Reader&, int)>& work)
{
    return run(count, [&](int t, const std::function<void()>& allReady) {
        Reader reader(source);
        allReady();
        QString failure = reader.isValid() ? work(reader, t) : reader.errorString();
        if (failure.isEmpty() && !reader.errorString().isEmpty())
            failure = reader.errorString();
        return failure;
    });
}

} // namespace TestThreads

#endif // TESTTHREADS_H
