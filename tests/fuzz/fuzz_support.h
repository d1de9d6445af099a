// Small helpers shared by the fuzz targets.
#pragma once

#include "core/failure.h"
#include "services/json_reading.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Splits the input at its first newline: a header-like first line (a content type, a status) and
// the rest. Without a newline the whole input is the rest.
inline std::pair<QByteArray, QByteArray> firstLineAndRest(const QByteArray& input) {
    const qsizetype newline = input.indexOf('\n');
    if (newline < 0)
        return {QByteArray(), input};
    return {input.left(newline), input.mid(newline + 1)};
}

// A broken property: printed, then the process aborts so that libFuzzer keeps the input.
[[noreturn]] inline void fail(std::string_view what) {
    std::fprintf(stderr, "property broken: %.*s\n", int(what.size()), what.data());
    std::abort();
}

inline void require(bool holds, std::string_view what) {
    if (!holds)
        fail(what);
}

// Reading outside data may fail only as a body that cannot be read.
inline void requireBodyFailure(const Failure& failure) {
    require(failure.kind() == Failure::Kind::Body, "a failure of another kind than a body");
}

// The input read as the client reads outside JSON, or a discarded value when it refuses it (not JSON,
// nested past the limit).
inline Json readOrDiscard(const uint8_t* data, size_t size) {
    try {
        return readJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Failure& failure) {
        requireBodyFailure(failure);
        return Json(Json::value_t::discarded);
    }
}

} // namespace fuzz
