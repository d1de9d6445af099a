#pragma once

#include <QDateTime>

// What a load gives: the service's answer, or, when the service could not be reached, the answer
// saved at savedAt. savedAt is invalid for a live answer.
template <typename T> struct Loaded {
    T value;
    QDateTime savedAt;
};
