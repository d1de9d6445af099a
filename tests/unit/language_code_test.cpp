/*
 * Checks the replacement of deprecated language subtags in two ways: fixed examples run through
 * canonicalLanguageCode, and a walk over the whole table from deprecatedLanguageSubtags. The walk
 * sends both sides of a pair through ICU, so the expected answer does not come from the table
 * itself.
 */
#include "core/language_code.h"

#include <QTest>

#include <unicode/locid.h>

#include <set>
#include <string>

class LanguageCodeTest : public QObject {
    Q_OBJECT

private slots:
    void canonicalForm_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("Hebrew") << "iw"
                                << "he";
        QTest::newRow("Indonesian") << "in"
                                    << "id";
        QTest::newRow("Yiddish") << "ji"
                                 << "yi";
        QTest::newRow("Javanese") << "jw"
                                  << "jv";
        QTest::newRow("Moldavian") << "mo"
                                   << "ro";
        QTest::newRow("three letters") << "tdu"
                                       << "dtp";
        QTest::newRow("upper case is the same subtag") << "IW"
                                                       << "he";
        QTest::newRow("French unchanged") << "fr"
                                          << "fr";
        QTest::newRow("English unchanged") << "en"
                                           << "en";
        QTest::newRow("preferred value unchanged") << "he"
                                                   << "he";
        // Input that matches no deprecated subtag comes back as it was written: FR is not lowered
        // to fr, though IW above matches without regard to case.
        QTest::newRow("case kept when not deprecated") << "FR"
                                                       << "FR";
        QTest::newRow("unknown code unchanged") << "xyz"
                                                << "xyz";
        // Only a whole code matches, so iwx is not taken for iw with a letter after it.
        QTest::newRow("longer text unchanged") << "iwx"
                                               << "iwx";
        QTest::newRow("empty") << ""
                               << "";
    }
    void canonicalForm() {
        QFETCH(QString, code);
        QFETCH(QString, canonical);
        QCOMPARE(canonicalLanguageCode(code), canonical);
    }

    // Each pair must agree with the alias data that ICU carries from CLDR: the deprecated subtag
    // and its replacement canonicalise to the same locale. This catches a mistyped entry.
    void tableAgreesWithIcu() {
        std::set<std::string_view> seen;
        for (const auto& [deprecated, preferred] : deprecatedLanguageSubtags()) {
            // A string_view need not end in a null character, so both sides are copied into
            // strings before c_str() is used.
            const std::string from(deprecated), to(preferred);
            QVERIFY2(seen.insert(deprecated).second, from.c_str());
            QCOMPARE(canonicalLanguageCode(QString::fromStdString(from)), QString::fromStdString(to));
            // The name is copied into a string here because getName() points into a temporary
            // Locale that is gone after this statement.
            const std::string viaIcu = icu::Locale::createCanonical(from.c_str()).getName();
            const std::string expected = icu::Locale::createCanonical(to.c_str()).getName();
            QVERIFY2(viaIcu == expected, (from + " -> " + to + ", ICU says " + viaIcu).c_str());
        }
        // Equal neighbours also pass is_sorted, so duplicates are caught by the set above. Both
        // calls must give iterators into the same storage.
        QVERIFY(std::is_sorted(deprecatedLanguageSubtags().begin(), deprecatedLanguageSubtags().end(),
                               [](const auto& a, const auto& b) { return a.deprecated < b.deprecated; }));
    }
};

QTEST_GUILESS_MAIN(LanguageCodeTest)
#include "language_code_test.moc"
