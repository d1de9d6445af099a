#include "failure.h"

QString failureText(const std::exception_ptr& failure) {
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const Failure& f) {
        return f.text();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

bool isUnreachable(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const TransportFailure& transport) {
        return transport.unreachable();
    } catch (...) {
        return false;
    }
}
