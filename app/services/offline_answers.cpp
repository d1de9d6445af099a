#include "offline_answers.h"

#include "platform/platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr auto ownerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
// A saved answer larger than this is not read back: the service's own answers are far smaller.
constexpr qint64 maxSavedBytes = 64 * 1024 * 1024;

bool makePrivateFolder(const QString& path) {
    return QDir().mkpath(path) && QFile::setPermissions(path, ownerOnlyFolder);
}

} // namespace

OfflineAnswers::OfflineAnswers(const QString& username)
    : m_folder(rootFolder() + QLatin1Char('/') +
               QString::fromLatin1(QCryptographicHash::hash(username.toUtf8(), QCryptographicHash::Sha256).toHex())) {}

QString OfflineAnswers::rootFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/offline");
}

QString OfflineAnswers::fileFor(Kind kind) const {
    switch (kind) {
    case Kind::Destinations:
        return m_folder + QStringLiteral("/destinations.json");
    case Kind::Itineraries:
        return m_folder + QStringLiteral("/itineraries.json");
    case Kind::Recommendations:
        return m_folder + QStringLiteral("/recommendations.json");
    }
    return {};
}

// The file: the time it was saved (ISO 8601, UTC) on the first line, then the answer's JSON.
bool OfflineAnswers::save(Kind kind, const QByteArray& json, const QDateTime& savedAt) const {
    if (!makePrivateFolder(rootFolder()) || !makePrivateFolder(m_folder))
        return false;
    QSaveFile file(fileFor(kind));
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnlyFile))
        return false;
    file.write(savedAt.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n');
    file.write(json);
    return file.commit();
}

std::optional<OfflineAnswers::Saved> OfflineAnswers::load(Kind kind) const {
    // Only a regular file of this user's folder, read under the cap: a FIFO or a link to a device put
    // in its place would otherwise block the reader or fill the memory.
    LocalFileRead file = readRegularFile(fileFor(kind), maxSavedBytes, m_folder);
    if (file.outcome == LocalFileRead::Outcome::Missing)
        return std::nullopt;
    const qsizetype end = file.ok() ? file.content.indexOf('\n') : -1;
    const QDateTime savedAt = end < 0 ? QDateTime()
        : QDateTime::fromString(QString::fromLatin1(file.content.left(end)), Qt::ISODateWithMs);
    if (!savedAt.isValid()) {
        setAside(kind);
        return std::nullopt;
    }
    file.content.remove(0, end + 1);
    return Saved{std::move(file.content), savedAt.toUTC()};
}

void OfflineAnswers::setAside(Kind kind) const {
    const QString path = fileFor(kind);
    const QString aside = path + QStringLiteral(".damaged-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'hhmmsszzz'Z'"));
    if (!QFile::rename(path, aside))
        QFile::remove(path); // whatever it is, it must not be read again
}

void OfflineAnswers::removeAll() const {
    QDir(m_folder).removeRecursively();
}
