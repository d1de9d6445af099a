#include "services/preference_store.h"
#include "l10n/failure_texts.h"

#include "../fixtures/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The Unix mode bits, as ls shows them.
int modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class PreferenceStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Values survive a new store on the same file; texts come back exactly, whatever INI makes of
    // commas, quotes, line breaks or a leading "@".
    void textsSurviveReopening() {
        const QString path = m_dir.filePath("round/voyalo/preferences.ini");
        const QString bio = "Guide, Yaoundé; \"Mont Fébé\"\nsecond line @home ☀ \\ end ";
        {
            PreferenceStore store(path);
            QCOMPARE(store.value("gt_bio"), std::nullopt);
            store.setValues({{"gt_token", "t0k"}, {"gt_bio", bio}, {"gt_email", "@x"}, {"gt_locale", ""}});
            store.setValue("gt_token", "t1k");
            store.remove({"gt_email", "gt_missing"});
        }
        PreferenceStore reopened(path);
        QCOMPARE(reopened.value("gt_token"), std::optional<QString>("t1k"));
        QCOMPARE(reopened.value("gt_bio"), std::optional<QString>(bio));
        QCOMPARE(reopened.value("gt_locale"), std::optional<QString>("")); // empty, not missing
        QCOMPARE(reopened.value("gt_email"), std::nullopt);
        // A plain INI file that another QSettings reads the same way.
        QCOMPARE(QSettings(path, QSettings::IniFormat).value("gt_bio").toString(), bio);
    }

    void onlyTheOwnerMayReadIt() {
        const QString folder = m_dir.filePath("private/voyalo");
        PreferenceStore store(folder + "/preferences.ini");
        store.setValue("gt_token", "secret");
        QCOMPARE(modeOf(folder + "/preferences.ini"), 0600);
        QCOMPARE(modeOf(folder), 0700);
        store.setValue("gt_token", "still secret"); // the atomic replacement keeps them
        QCOMPARE(modeOf(folder + "/preferences.ini"), 0600);
    }

    // Root ignores permissions, so the folder is made unusable by putting it below a regular file.
    void writeBelowARegularFileFails() {
        writeFile(m_dir.filePath("plain-file"), "x");
        PreferenceStore store(m_dir.filePath("plain-file/voyalo/preferences.ini"));
        try {
            store.setValue("gt_locale", "fr");
            QFAIL("the write should have failed");
        } catch (const PreferenceStoreFailure& failure) {
            QVERIFY2(failureText(failure).contains(m_dir.filePath("plain-file/voyalo")),
                     qPrintable(failureText(failure)));
        }
        QCOMPARE(store.value("gt_locale"), std::nullopt);
        QVERIFY_THROWS_EXCEPTION(PreferenceStoreFailure,
                                 store.setValues({{"gt_token", "t"}, {"gt_username", "u"}}));
        store.remove({"gt_token"}); // nothing stored, nothing to lose
    }

    // The file exists and stays readable, but the disk is full: the failed value must not linger
    // in memory, and a later write that works must not carry it to disk.
    void failedWriteLeavesWhatTheFileHolds() {
        const QString path = m_dir.filePath("full/preferences.ini");
        PreferenceStore store(path);
        store.setValues({{"gt_bio", "before"}, {"gt_username", "amina"}});
        {
            const FileSizeLimit diskFull(16);
            QVERIFY(diskFull.isActive());
            QVERIFY_THROWS_EXCEPTION(PreferenceStoreFailure, store.setValue("gt_bio", "lost"));
            QCOMPARE(store.value("gt_bio"), std::optional<QString>("before"));
            QVERIFY_THROWS_EXCEPTION(PreferenceStoreFailure, store.remove({"gt_username"}));
            QCOMPARE(store.value("gt_username"), std::optional<QString>("amina"));
        }
        store.setValue("gt_avatar_path", "/tmp/me.png");
        const PreferenceStore reopened(path);
        QCOMPARE(reopened.value("gt_bio"), std::optional<QString>("before"));
        QCOMPARE(reopened.value("gt_username"), std::optional<QString>("amina"));
        QCOMPARE(reopened.value("gt_avatar_path"), std::optional<QString>("/tmp/me.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray onDisk = file.readAll();
        QVERIFY2(onDisk.contains("gt_bio=before") && !onDisk.contains("lost"), onDisk.constData());
    }

    // A file that cannot be parsed would refuse every write for good: it is set aside as it was,
    // and what could be read of it goes on in a sound file that takes writes again.
    void damagedFileIsSetAside() {
        const QString folder = m_dir.filePath("damaged");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray damaged("[General]\ngt_locale=fr\ngt_bio=kept\n[General\xff\n=\x01\n");
        // A QSettings that reads the file would rewrite it when it goes: look at a copy.
        writeFile(m_dir.filePath("copy.ini"), damaged);
        QCOMPARE(QSettings(m_dir.filePath("copy.ini"), QSettings::IniFormat).status(),
                 QSettings::FormatError);
        writeFile(folder + "/preferences.ini", damaged);

        PreferenceStore store(folder + "/preferences.ini");
        QCOMPARE(store.value("gt_locale"), std::optional<QString>("fr"));
        store.setValue("gt_username", "amina");

        const QStringList aside = QDir(folder).entryList({"preferences.ini.damaged-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QFile kept(folder + "/" + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
        const QSettings sound(folder + "/preferences.ini", QSettings::IniFormat);
        QCOMPARE(sound.status(), QSettings::NoError);
        QCOMPARE(sound.value("gt_bio").toString(), "kept");
        QCOMPARE(sound.value("gt_username").toString(), "amina");
        QCOMPARE(modeOf(folder + "/preferences.ini"), 0600);
    }

    // QSettings would read a FIFO on the UI thread and hang the start for good, and a link to a device
    // for ever: such a thing is moved aside unread and an empty, sound file takes its place.
    void oddFileIsSetAsideUnread_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("folder") << "folder";
    }
    void oddFileIsSetAsideUnread() {
        QFETCH(QString, kind);
        const QString folder = m_dir.filePath("odd-" + kind);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/preferences.ini";
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "zero")
            QVERIFY(QFile::link("/dev/zero", path));
        else
            QVERIFY(QDir().mkpath(path));

        PreferenceStore store(path);
        QCOMPARE(store.value("gt_locale"), std::nullopt);
        store.setValue("gt_locale", "fr");
        QCOMPARE(QSettings(path, QSettings::IniFormat).value("gt_locale").toString(), "fr");
        QCOMPARE(QDir(folder).entryList({"preferences.ini.damaged-*"}, QDir::System | QDir::AllEntries).size(), 1);
    }

    void sharedStoreCanBeMoved() {
        const QString path = m_dir.filePath("shared/preferences.ini");
        PreferenceStore::openAt(path);
        QCOMPARE(PreferenceStore::shared().filePath(), path);
        PreferenceStore::shared().setValue("gt_locale", "fr");
        QCOMPARE(PreferenceStore(path).value("gt_locale"), std::optional<QString>("fr"));
        QVERIFY(PreferenceStore::defaultFilePath().endsWith("/voyalo/preferences.ini"));
    }
};

QTEST_GUILESS_MAIN(PreferenceStoreTest)
#include "preference_store_test.moc"
