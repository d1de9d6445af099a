// The date-time reader over any text. A value it reads has calendar fields in range, and its
// ISO form reads back as the same value.
#include "fuzz_support.h"

#include "core/date_time.h"

#include <QString>

#include <cstdlib>
#include <ctime>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Africa/Douala", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto value = DateTime::parse(text);
    if (!value)
        return 0;
    const DateTime::Fields f = value->fields();
    fuzz::require(f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= 31 && f.hour >= 0 && f.hour <= 23 &&
                      f.minute >= 0 && f.minute <= 59 && f.second >= 0 && f.second <= 59 &&
                      f.microsecond >= 0 && f.microsecond <= 999'999,
                  "calendar fields out of range");
    const QString iso = value->toIsoString();
    const auto again = DateTime::parse(iso);
    fuzz::require(again.has_value(), "the ISO form does not read again");
    fuzz::require(*again == *value, "the ISO form reads as another value");
    return 0;
}
