// A certificate for the service's TLS tests.
#pragma once

#include <QtCore/QString>

// Writes a self-signed certificate for 127.0.0.1 (ECDSA P-256, valid for an hour) and its key as PEM files.
bool writeTestCertificate(const QString& certificatePath, const QString& keyPath);
