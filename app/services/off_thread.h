#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Work that may take long on large input (decoding an answer, reading a saved copy) runs on Qt's
// thread pool, so that the window keeps drawing and answering input meanwhile. The work must touch
// nothing but what it is given. Its failure is raised again where it is awaited.
template <typename Result> struct OffThreadOutcome {
    std::optional<Result> value;
    std::exception_ptr failure;
};

// Not a coroutine: GCC 12 mishandles lambdas that live in one.
template <typename Work, typename Result = std::invoke_result_t<Work>>
QFuture<OffThreadOutcome<Result>> startOffThread(QThreadPool* pool, Work work) {
    return QtConcurrent::run(pool, [work = std::move(work)]() mutable {
        OffThreadOutcome<Result> outcome;
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    });
}

template <typename Result> QCoro::Task<Result> awaitOffThread(QFuture<OffThreadOutcome<Result>> future) {
    OffThreadOutcome<Result> outcome = co_await future;
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return std::move(*outcome.value);
}

// Runs `work` off the calling thread and gives its result (or raises its failure) back here.
template <typename Work, typename Result = std::invoke_result_t<Work>>
QCoro::Task<Result> offThread(Work work) {
    return awaitOffThread<Result>(startOffThread(QThreadPool::globalInstance(), std::move(work)));
}

// The same on a pool of the caller's, such as one thread that takes work in the order given.
template <typename Work, typename Result = std::invoke_result_t<Work>>
QCoro::Task<Result> offThread(QThreadPool& pool, Work work) {
    return awaitOffThread<Result>(startOffThread(&pool, std::move(work)));
}
