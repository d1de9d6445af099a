#include "offline_answers.h"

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
    QFile file(fileFor(kind));
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxSavedBytes)
        return std::nullopt;
    const QByteArray content = file.readAll();
    const qsizetype end = content.indexOf('\n');
    if (end < 0)
        return std::nullopt;
    const QDateTime savedAt = QDateTime::fromString(QString::fromLatin1(content.left(end)), Qt::ISODateWithMs);
    if (!savedAt.isValid())
        return std::nullopt;
    return Saved{content.mid(end + 1), savedAt.toUTC()};
}

void OfflineAnswers::removeAll() const {
    QDir(m_folder).removeRecursively();
}
