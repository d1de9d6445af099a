#include "preference_store.h"

#include "platform/platform.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The store holds a few short texts; a file far larger is not one of ours.
constexpr qint64 maxFileBytes = 1024 * 1024;

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

std::unique_ptr<PreferenceStore>& sharedStore() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

} // namespace

PreferenceStore::PreferenceStore(QString filePath)
    : m_filePath(std::move(filePath)) {
    setAsideIfNotAPreferenceFile();
    reopen();
    setAsideIfDamaged();
}

PreferenceStore::~PreferenceStore() = default;

PreferenceStore& PreferenceStore::shared() {
    auto& store = sharedStore();
    if (!store)
        store = std::make_unique<PreferenceStore>(defaultFilePath());
    return *store;
}

void PreferenceStore::openAt(const QString& filePath) {
    sharedStore() = std::make_unique<PreferenceStore>(filePath);
}

QString PreferenceStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/voyalo/preferences.ini");
}

std::optional<QString> PreferenceStore::value(const QString& key) const {
    const QVariant stored = m_settings->value(key);
    if (!stored.isValid())
        return std::nullopt;
    return stored.toString();
}

void PreferenceStore::setValues(const QList<std::pair<QString, QString>>& pairs) {
    QStringList keys;
    for (const auto& pair : pairs)
        keys.append(pair.first);
    commit(keys, [&](QSettings& settings) {
        for (const auto& [key, value] : pairs)
            settings.setValue(key, value);
    });
}

void PreferenceStore::remove(const QStringList& keys) {
    if (!QFileInfo::exists(m_filePath))
        return; // nothing stored, nothing to remove
    commit(keys, [&](QSettings& settings) {
        for (const QString& key : keys)
            settings.remove(key);
    });
}

template <typename Change> void PreferenceStore::commit(const QStringList& keys, Change change) {
    createFileIfMissing();
    if (m_settings->status() != QSettings::NoError)
        reopen(); // a QSettings object keeps reporting its first error
    QList<std::pair<QString, QVariant>> before;
    for (const QString& key : keys)
        before.append({key, m_settings->value(key)});

    change(*m_settings);
    m_settings->sync();
    const QSettings::Status status = m_settings->status();
    if (status == QSettings::NoError)
        return;

    // QSettings keeps a change that failed to reach the disk and would write it at the next sync
    // or when it is destroyed: put the old values back, so that memory matches the file again.
    for (const auto& [key, value] : before) {
        if (value.isValid())
            m_settings->setValue(key, value);
        else
            m_settings->remove(key);
    }
    reopen();
    throw PreferenceStoreFailure(
        status == QSettings::FormatError
            ? QStringLiteral("The preference file %1 is malformed.").arg(m_filePath)
            : QStringLiteral("The preference file %1 cannot be written.").arg(m_filePath));
}

// A new file gets owner-only permissions before anything is written to it; later atomic
// replacements keep the permissions of the file they replace.
void PreferenceStore::createFileIfMissing() {
    const QFileInfo info(m_filePath);
    if (info.exists())
        return;
    const QString folder = info.absolutePath();
    if (!QDir(folder).exists()) {
        if (!QDir().mkpath(folder))
            throw PreferenceStoreFailure(
                QStringLiteral("The preference folder %1 cannot be created.").arg(folder));
        QFile::setPermissions(folder, ownerOnly | QFileDevice::ExeOwner);
    }
    QFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
        throw PreferenceStoreFailure(QStringLiteral("The preference file %1 cannot be created: %2")
                                         .arg(m_filePath, file.errorString()));
}

QString PreferenceStore::asideName() const {
    return m_filePath + QStringLiteral(".damaged-") +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'hhmmsszzz'Z'"));
}

// QSettings reads the whole file on the UI thread: a FIFO in its place would hang the start for good
// and a link to a device would never end. Such a thing is moved out of the way before QSettings sees it.
void PreferenceStore::setAsideIfNotAPreferenceFile() {
    const QFileInfo info(m_filePath);
    if (!info.exists() && !info.isSymLink())
        return;
    if (isRegularFileInside(m_filePath, info.absolutePath()) && info.size() <= maxFileBytes)
        return;
    if (!QFile::rename(m_filePath, asideName()))
        QFile::remove(m_filePath);
}

void PreferenceStore::setAsideIfDamaged() {
    if (m_settings->status() != QSettings::FormatError)
        return;
    QList<std::pair<QString, QString>> readable;
    for (const QString& key : m_settings->allKeys())
        readable.append({key, m_settings->value(key).toString()});
    m_settings.reset();
    const bool moved = QFile::rename(m_filePath, asideName());
    reopen();
    if (!moved)
        return; // writes will say that the file is malformed
    try {
        if (!readable.isEmpty())
            setValues(readable);
    } catch (const PreferenceStoreFailure&) {
        // An unwritable folder reports itself at the first write the traveller makes.
    }
}

void PreferenceStore::reopen() {
    m_settings.reset(); // first let go of the old one: both would share QSettings' cached file
    m_settings = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
    m_settings->setAtomicSyncRequired(true);
}
