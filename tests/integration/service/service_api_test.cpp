// The HTTP interface of voyalo-service, against the real program: accounts, the catalogue and its
// search, pictures, recommendations, itineraries, and every kind of refusal.

#include "service_client.h"
#include "service_process.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <algorithm>
#include <cctype>
#include <tuple>
#include <vector>

using json = nlohmann::json;

// The tests share one running service and the catalogue read from it in initTestCase. Accounts and
// itineraries pile up for the whole run, so a test registers a traveller of its own through
// registerTraveller or newName, or a fixed name once behind a static flag. Tables of rows pair a
// request with the answer expected, often down to the detail text, so a change of wording in the
// service shows up here. m_token belongs to one lasting traveller, for rows that need a valid
// token but not an empty list.
class ServiceApiTest : public QObject {
    Q_OBJECT

private:
    ServiceProcess m_service;
    std::unique_ptr<ServiceClient> m_client;
    // The list as GET /destinations first gave it. Later answers are compared with it, so a test
    // must not change it.
    json m_catalogue;
    std::string m_token; // a traveller registered once for the refusal tables
    int m_travellers = 0;

    // One counter serves all prefixes, so no two names from here agree even where their prefixes
    // do: "traveller-1" may be followed by "Ébène-2".
    std::string newName(const std::string& prefix) { return prefix + "-" + std::to_string(++m_travellers); }

    // Registers a fresh traveller; false (with the reply described) when that fails.
    bool registerTraveller(std::string& token, std::string* name = nullptr) {
        // The result is a bool because QVERIFY leaves with a plain return, which a function with a
        // result cannot use; callers wrap the call in QVERIFY instead. token and name are written
        // on success alone.
        const std::string username = newName("traveller");
        const auto issued = m_client->registerUser(username, "a long enough secret");
        if (!issued) {
            qWarning("registration failed: %s", m_client->lastReply().describe().c_str());
            return false;
        }
        token = *issued;
        if (name)
            *name = username;
        return true;
    }

    // Keeps the order of the answer, so that comparing two of these lists also compares their
    // order. A record without a name makes at throw.
    QStringList names(const json& destinations) {
        QStringList list;
        for (const auto& d : destinations)
            list << q(d.at("name").get<std::string>());
        return list;
    }

    // Leaving out the schedule sends an empty array, not a missing member; the "no lists" row of
    // itineraryAcceptsLimits covers a body without it.
    json itineraryBody(const std::string& title, const json& destinations,
                       const json& schedule = json::array()) {
        return json{{"title", title}, {"destinations", destinations}, {"schedule", schedule}};
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
        m_client = std::make_unique<ServiceClient>(m_service.baseUrl());
        const Reply reply = m_client->get("/destinations");
        VERIFY_STATUS(reply, 200);
        m_catalogue = reply.json;
        QVERIFY(m_catalogue.is_array());
        QVERIFY(registerTraveller(m_token));
        // The account that loginRefusesWrongCredentials tries; the rows there depend on this exact
        // name and password.
        QVERIFY(m_client->registerUser("Marie Atangana", "bonne route"));
    }

    void cleanupTestCase() {
        m_client.reset();
        QVERIFY2(m_service.stop(), qPrintable(m_service.errorString()));
    }

    // ---- accounts ----------------------------------------------------------------------------------

    void registerIssuesBearerToken_data() {
        QTest::addColumn<QByteArray>("extra"); // members added to the body
        QTest::newRow("no e-mail") << QByteArray("{}");
        QTest::newRow("e-mail") << QByteArray(R"({"email": "ana@example.cm"})");
        QTest::newRow("null e-mail") << QByteArray(R"({"email": null})");
        QTest::newRow("blank e-mail") << QByteArray(R"({"email": "   "})");
        QTest::newRow("unknown member") << QByteArray(R"({"nickname": "Ana"})");
    }
    void registerIssuesBearerToken() {
        QFETCH(QByteArray, extra);
        // The row's extras come first and the credentials are added to them, so each body is a
        // valid registration apart from the member under test.
        json body = json::parse(extra.toStdString());
        body["username"] = newName("Ana Ngono");
        body["password"] = "mot de passe sûr";
        const Reply reply = m_client->postJson("/register", body);
        VERIFY_STATUS(reply, 201);
        QCOMPARE(q(reply.contentType()), QStringLiteral("application/json"));
        QCOMPARE(q(reply.json.value("token_type", "")), QStringLiteral("bearer"));
        const std::string token = reply.json.value("access_token", "");
        // 256 random bits, base64url without padding.
        QCOMPARE(int(token.size()), 43);
        // 32 bytes need 43 characters of 6 bits when the padding is left off: 42 carry 252 bits
        // and the last one 4. The cast matters because isalnum is undefined for a negative char.
        QVERIFY(std::all_of(token.begin(), token.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        }));
        VERIFY_STATUS(m_client->get("/itineraries", token), 200);
        QVERIFY(token != m_token);
    }

    void registerRefusesTakenName() {
        const std::string name = newName("Ébène");
        QVERIFY(m_client->registerUser(name, "first password"));
        const Reply again =
            m_client->postJson("/register", {{"username", name}, {"password", "other password"}});
        VERIFY_ERROR(again, 409, "Username already registered.");
        // The first traveller's password still holds.
        QVERIFY(m_client->login(name, "first password"));
        // The second registration has to be refused as a whole: had it replaced the password, the
        // login above would fail and this one succeed.
        QVERIFY(!m_client->login(name, "other password"));
    }

    // Bodies that /register and /login both refuse, with the detail that explains why.
    void credentialsRejectBadBodies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("detail");
        QTest::newRow("not JSON") << QByteArray("username=ana&password=x") << 400
                                  << "Request body is not valid JSON.";
        QTest::newRow("empty body") << QByteArray("") << 400 << "Request body is not valid JSON.";
        QTest::newRow("truncated") << QByteArray(R"({"username": "ana", "password": )") << 400
                                   << "Request body is not valid JSON.";
        // The byte 0xff never occurs in UTF-8, so the text is refused as a whole though its JSON
        // structure is sound.
        QTest::newRow("invalid UTF-8") << QByteArray("{\"username\": \"an\xff\", \"password\": \"x\"}") << 400
                                       << "Request body is not valid JSON.";
        QTest::newRow("array") << QByteArray(R"(["ana", "x"])") << 422
                               << "Request body must be a JSON object.";
        // Valid JSON 20,000 levels deep: it must be parsed without running out of stack and is
        // then refused for being an array, hence 422 and not 400.
        QTest::newRow("deeply nested") << QByteArray(20000, '[') + QByteArray(20000, ']') << 422
                                       << "Request body must be a JSON object.";
        // 60,000 bytes stay below the 64 KiB cap on bodies; a run longer than that would get 413
        // instead of the parser's 400.
        QTest::newRow("unclosed nesting")
            << QByteArray(60000, '[') << 400 << "Request body is not valid JSON.";
        QTest::newRow("no username") << QByteArray(R"({"password": "x"})") << 422
                                     << "\"username\" is required.";
        QTest::newRow("null username")
            << QByteArray(R"({"username": null, "password": "x"})") << 422 << "\"username\" is required.";
        QTest::newRow("number username")
            << QByteArray(R"({"username": 5, "password": "x"})") << 422 << "\"username\" must be a text.";
        QTest::newRow("empty username")
            << QByteArray(R"({"username": "", "password": "x"})") << 422 << "Username must not be empty.";
        // In a raw string \t stays two characters, so the service receives a JSON escape and
        // decodes the tab itself.
        QTest::newRow("blank username")
            << QByteArray(R"({"username": " \t ", "password": "x"})") << 422 << "Username must not be empty.";
        QTest::newRow("no password") << QByteArray(R"({"username": "ana"})") << 422
                                     << "\"password\" is required.";
        QTest::newRow("array password") << QByteArray(R"({"username": "ana", "password": ["x"]})") << 422
                                        << "\"password\" must be a text.";
        QTest::newRow("empty password")
            << QByteArray(R"({"username": "ana", "password": ""})") << 422 << "Password must not be empty.";
    }
    void credentialsRejectBadBodies() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, detail);
        // Both paths must word the refusal alike. No row creates an account, so the rows may all
        // reuse "ana".
        for (const std::string path : {"/register", "/login"}) {
            const Reply reply = m_client->post(path, body.toStdString());
            VERIFY_ERROR(reply, status, detail);
        }
    }

    void registerRejectsBadDetails_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("detail");
        // 151 characters but 302 bytes in UTF-8, since é takes two; this limit is stated in
        // characters, the password's below in bytes.
        const QByteArray longName = QByteArray("é").repeated(151);
        QTest::newRow("151-character name")
            << QByteArray(R"({"username": ")" + longName + R"(", "password": "x"})")
            << "Username must be at most 150 characters.";
        // The JSON is valid: \n is its escape for a line break, which appears only in the decoded
        // name. Hence 422 rather than 400.
        QTest::newRow("control character") << QByteArray(R"({"username": "ana\nroot", "password": "x"})")
                                           << "Username must not contain control characters.";
        QTest::newRow("long password")
            << QByteArray(R"({"username": "ana", "password": ")" + QByteArray(1025, 'p') + R"("})")
            << "Password must be at most 1024 bytes.";
        QTest::newRow("number e-mail") << QByteArray(R"({"username": "ana", "password": "x", "email": 42})")
                                       << "\"email\" must be a text.";
        QTest::newRow("e-mail without @")
            << QByteArray(R"({"username": "ana", "password": "x", "email": "ana"})")
            << "Email address is not valid.";
        QTest::newRow("e-mail with space")
            << QByteArray(R"({"username": "ana", "password": "x", "email": "ana ngono@example.cm"})")
            << "Email address is not valid.";
    }
    void registerRejectsBadDetails() {
        QFETCH(QByteArray, body);
        QFETCH(QString, detail);
        VERIFY_ERROR(m_client->post("/register", body.toStdString()), 422, detail);
    }

    void loginIssuesAnotherToken() {
        const std::string name = newName("Paul Biya Mbarga");
        const auto registered = m_client->registerUser(name, "pa$$ wörd");
        QVERIFY(registered);
        const Reply reply = m_client->postJson("/login", {{"username", name}, {"password", "pa$$ wörd"}});
        VERIFY_STATUS(reply, 200);
        QCOMPARE(q(reply.contentType()), QStringLiteral("application/json"));
        QCOMPARE(q(reply.json.value("token_type", "")), QStringLiteral("bearer"));
        const std::string token = reply.json.value("access_token", "");
        QVERIFY(!token.empty());
        QVERIFY(token != *registered);
        // Both sign-ins stay valid.
        VERIFY_STATUS(m_client->get("/itineraries", token), 200);
        VERIFY_STATUS(m_client->get("/itineraries", *registered), 200);
    }

    void loginRefusesWrongCredentials_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << "Marie Atangana"
                                        << "wrong";
        // Passwords are compared as typed, with no trimming, unlike names, whose surrounding
        // spaces are dropped.
        QTest::newRow("password with a trailing space") << "Marie Atangana"
                                                        << "bonne route ";
        QTest::newRow("unknown name") << "Nobody Here"
                                      << "bonne route";
        // Ends in a zero-width space. /register refuses such a name with 422 and a reason of its
        // own, whereas a sign-in gets the ordinary 401.
        QTest::newRow("a name that only looks alike") << "Marie Atangana\u200b"
                                                      << "bonne route";
    }
    void loginRefusesWrongCredentials() {
        QFETCH(QString, username);
        QFETCH(QString, password);
        const Reply reply = m_client->postJson(
            "/login", {{"username", username.toStdString()}, {"password", password.toStdString()}});
        // One wording serves an unknown name and a wrong password, so the answer does not tell
        // which names exist. Keep the rows for one name few: after five failures in quick
        // succession the service holds further sign-ins for that name with 429.
        VERIFY_ERROR(reply, 401, "Incorrect username or password.");
    }

    // A name is one account whatever its case, Unicode form or surrounding spaces: each form signs in to
    // it and none registers a second one. Names with invisible or control characters are refused.
    void nameFormsReachOneAccount_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("as registered") << QStringLiteral("Zo\u00eb Mballa");
        QTest::newRow("other case") << QStringLiteral("ZO\u00cb mballa");
        // e followed by the combining diaeresis U+0308, two code points that compose to the ë of
        // the registered name.
        QTest::newRow("decomposed") << QStringLiteral("Zoe\u0308 Mballa");
        // The trailing U+3000 is the wide space of East Asian text, so trimming has to know more
        // than ASCII blanks.
        QTest::newRow("surrounding spaces") << QStringLiteral("  Zo\u00eb Mballa \u3000");
        QTest::newRow("two spaces inside") << QStringLiteral("Zo\u00eb  Mballa");
    }
    void nameFormsReachOneAccount() {
        QFETCH(QString, form);
        // The function runs once per row, but the static is initialised on the first alone;
        // registering again would get 409 and fail the later rows. The result is kept so that each
        // row still checks it.
        static const bool registered = m_client->registerUser("Zo\u00eb Mballa", "une cle").has_value();
        QVERIFY(registered);
        const std::string name = form.toStdString();
        VERIFY_STATUS(m_client->postJson("/login", {{"username", name}, {"password", "une cle"}}), 200);
        VERIFY_ERROR(m_client->postJson("/register", {{"username", name}, {"password", "another"}}), 409,
                     "Username already registered.");
    }

    void invisibleNamesAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("zero-width space") << QStringLiteral("Zo\u200b\u00eb");
        QTest::newRow("zero-width joiner") << QStringLiteral("Zo\u200d\u00eb");
        QTest::newRow("byte order mark") << QStringLiteral("\ufeffZo\u00eb");
        QTest::newRow("soft hyphen") << QStringLiteral("Zo\u00ad\u00eb");
        QTest::newRow("right-to-left override") << QStringLiteral("Zo\u202e\u00eb");
        // A no-break space looks just like an ordinary one, so "Zo" and "ë" would seem to stand
        // apart as in a name with a plain space.
        QTest::newRow("no-break space inside") << QStringLiteral("Zo\u00a0\u00eb");
        QTest::newRow("line separator") << QStringLiteral("Zo\u2028\u00eb");
    }
    void invisibleNamesAreRefused() {
        QFETCH(QString, name);
        // The wording is left open here, as the rows may break different rules; a refusal with
        // some explanation is enough.
        const Reply reply =
            m_client->postJson("/register", {{"username", name.toStdString()}, {"password", "p"}});
        VERIFY_STATUS(reply, 422);
        QVERIFY(!reply.detail().empty());
    }

    // New names that could be taken for another traveller's, or that show nothing, are refused; names in
    // one script (or Latin with a script that does not look like it) are not.
    void lookAlikeNamesAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("detail"); // for refusals
        // There are two kinds of refusal: 409 for a name acceptable in itself that resembles a
        // registered one, and 422 for a name that breaks a rule whatever is registered. The
        // fullwidth "Bapo" gets 422 although it also resembles the first name, so the rule on
        // characters comes before the comparison.
        const QString sameLooks = QStringLiteral("Username looks too much like one already registered.");
        const QString ordinary = QStringLiteral("Username must be written in ordinary letters and digits (no "
                                                "fullwidth, mathematical or symbol characters).");
        const QString mixed = QStringLiteral("Username must not mix letters of scripts that look alike (such "
                                             "as Latin with Cyrillic or Greek).");
        const QString blank = QStringLiteral("Username must not contain blank-looking characters.");
        const QString noLetter = QStringLiteral("Username must contain a letter or a digit.");
        // "Bapo" is registered first.
        QTest::newRow("fullwidth letters") << QStringLiteral("\uff22\uff41\uff50\uff4f") << 422 << ordinary;
        // Four Cyrillic letters shaped like B, a, p and o. They are of one script, so the rule on
        // mixing lets them pass, and it is the comparison of shapes that stops them.
        QTest::newRow("Cyrillic look-alike")
            << QStringLiteral("\u0412\u0430\u0440\u043e") << 409 << sameLooks;
        // Greek capitals that read BAPO: the comparison folds case as well as script.
        QTest::newRow("Greek capitals look-alike")
            << QStringLiteral("\u0392\u0391\u03a1\u039f") << 409 << sameLooks;
        // The same shapes with a single foreign letter stop at the mixing rule, 422, before the
        // comparison.
        QTest::newRow("Latin with one Cyrillic letter") << QStringLiteral("B\u0430po") << 422 << mixed;
        QTest::newRow("Latin with Greek omicron") << QStringLiteral("Bap\u03bf") << 422 << mixed;
        QTest::newRow("mathematical bold")
            << QStringLiteral("\U0001d401\U0001d41a\U0001d429\U0001d428") << 422 << ordinary;
        QTest::newRow("mathematical double-struck")
            << QStringLiteral("\U0001d539\U0001d552\U0001d561\U0001d560") << 422 << ordinary;
        QTest::newRow("Braille blank only") << QStringLiteral("\u2800") << 422 << blank;
        QTest::newRow("Braille blanks between letters") << QStringLiteral("Ba\u2800\u2800po") << 422 << blank;
        // Default-ignorable, so refused with the other invisible characters.
        QTest::newRow("Hangul filler") << QStringLiteral("\u3164") << 422
                                       << "Username must not contain control or invisible characters.";
        QTest::newRow("combining marks only") << QStringLiteral("\u0301\u0308\u0300") << 422 << noLetter;
        QTest::newRow("punctuation only") << QStringLiteral("-.-") << 422 << noLetter;
        // Digits take part in the comparison: a 0 counts as an o.
        QTest::newRow("a zero for the o") << QStringLiteral("Bap0") << 409 << sameLooks;
        QTest::newRow("Cyrillic name of its own")
            << QStringLiteral("\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432") << 201 << "";
        QTest::newRow("Greek name of its own")
            << QStringLiteral("\u0394\u03b7\u03bc\u03ae\u03c4\u03c1\u03b7\u03c2") << 201 << "";
        // Mixing is allowed here because Latin and Han letters do not look alike; the rule is
        // aimed at pairs such as Latin with Cyrillic or Greek.
        QTest::newRow("Latin with Han") << QStringLiteral("Tar\u014d \u5c71\u7530") << 201 << "";
        QTest::newRow("ASCII punctuation") << QStringLiteral("Marie-Claire O'Neil_2") << 201 << "";
    }
    void lookAlikeNamesAreRefused() {
        QFETCH(QString, name);
        QFETCH(int, status);
        QFETCH(QString, detail);
        // As in nameFormsReachOneAccount, the static registers the name on the first row alone;
        // the 409 rows depend on it.
        static const bool registered = m_client->registerUser("Bapo", "premier").has_value();
        QVERIFY(registered);
        const Reply reply =
            m_client->postJson("/register", {{"username", name.toStdString()}, {"password", "second"}});
        // A row that expects success ends here, since the sign-in below must fail and that applies
        // to refused names.
        if (status == 201) {
            VERIFY_STATUS(reply, 201);
            return;
        }
        VERIFY_ERROR(reply, status, detail);
        // The first traveller keeps the name, and the look-alike signs in to nothing.
        VERIFY_ERROR(m_client->postJson("/login", {{"username", name.toStdString()}, {"password", "second"}}),
                     401, "Incorrect username or password.");
    }

    // ---- the catalogue -----------------------------------------------------------------------------

    void catalogueHasEveryShapeOfRecord() {
        QVERIFY(m_catalogue.size() >= 16);
        QSet<qint64> ids;
        int withoutLocation = 0, withoutDescription = 0, withoutTags = 0, withoutPicture = 0;
        for (const auto& d : m_catalogue) {
            QVERIFY(d.is_object());
            const QString name = q(d.value("name", ""));
            QVERIFY2(d.at("id").is_number_integer(), qPrintable(name));
            QVERIFY2(!ids.contains(d.at("id").get<qint64>()), qPrintable(name));
            ids.insert(d.at("id").get<qint64>());
            QVERIFY(!name.isEmpty());
            QCOMPARE(q(d.at("country").get<std::string>()), QStringLiteral("Cameroon"));
            // Each key must be present, as at throws for a missing one. An unknown value has to be
            // null and not an empty text, so clients have one case to test for.
            for (const char* key : {"location", "description", "image_url"})
                QVERIFY2(d.at(key).is_null() ||
                             (d.at(key).is_string() && !d.at(key).get<std::string>().empty()),
                         qPrintable(name + " " + key));
            QVERIFY2(d.at("tags").is_array(), qPrintable(name));
            for (const auto& tag : d.at("tags"))
                QVERIFY2(tag.is_string() && !tag.get<std::string>().empty(), qPrintable(name));
            // A bool adds 0 or 1, so these count the records with each gap. The checks after the
            // loop want at least one of each, so that the catalogue offers clients all the gaps
            // they must cope with.
            withoutLocation += d.at("location").is_null();
            withoutDescription += d.at("description").is_null();
            withoutTags += d.at("tags").empty();
            withoutPicture += d.at("image_url").is_null();
            // Every picture is the service's own: none points at another host.
            if (d.at("image_url").is_string()) {
                const std::string url = d.at("image_url").get<std::string>();
                // rfind with position 0 can match at the start alone, which makes it a starts-with
                // test.
                QVERIFY2(url.rfind("/static/images/", 0) == 0, url.c_str());
            }
        }
        QVERIFY(withoutLocation >= 1);
        QVERIFY(withoutDescription >= 1);
        QVERIFY(withoutTags >= 1);
        QVERIFY(withoutPicture >= 1);
        QVERIFY(names(m_catalogue).contains(QStringLiteral("Mont Fébé")));
    }

    void picturesAreServed() {
        QSet<QByteArray> digests;
        int served = 0;
        for (const auto& d : m_catalogue) {
            // Records without a picture give null and are passed over; the minimum below keeps the
            // test from passing on an empty loop.
            if (!d.at("image_url").is_string() || d.at("image_url").get<std::string>().rfind("/", 0) != 0)
                continue;
            const std::string path = d.at("image_url").get<std::string>();
            const Reply reply = m_client->get(path);
            VERIFY_STATUS(reply, 200);
            QCOMPARE(q(reply.contentType()), QStringLiteral("image/png"));
            const QByteArray bytes = QByteArray::fromStdString(reply.body);
            // Decodes the picture itself rather than relying on the content type; data that is not
            // a PNG gives a null image.
            const QImage image = QImage::fromData(bytes, "PNG");
            QVERIFY2(!image.isNull(), path.c_str());
            QCOMPARE(image.size(), QSize(800, 500));
            // Equal pictures share a digest and fall together in the set, so its size matches the
            // number served just when no two are identical.
            digests.insert(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
            ++served;
        }
        QVERIFY(served >= 12);
        QCOMPARE(digests.size(), served); // every place has a picture of its own
    }

    void searchIgnoresCaseAndAccents_data() {
        // Targets are stored in encoded form, so that rows can spell the same query in different
        // ways.
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QStringList>("expected"); // exactly these, in catalogue order

        const QStringList febe{"Mont Fébé", "Monastère bénédictin du Mont Fébé"};
        QTest::newRow("plain letters") << QByteArray("/destinations?q=febe") << febe;
        // F%C3%89B%C3%89 is FÉBÉ in UTF-8, which has to lose both case and accents to find the
        // same places as "febe".
        QTest::newRow("capitals with accents") << QByteArray("/destinations?q=F%C3%89B%C3%89") << febe;
        QTest::newRow("space as +") << QByteArray("/destinations?q=") + formEncode("mont fébé").c_str()
                                    << febe;
        QTest::newRow("space as %20") << QByteArray("/destinations?q=mont%20febe") << febe;
        // Each word has to match, in whatever order: "febe" alone finds two places, and
        // "monastere" narrows them to one.
        QTest::newRow("words in any order") << QByteArray("/destinations?q=febe+monastere")
                                            << QStringList{"Monastère bénédictin du Mont Fébé"};
        // The words come from a hyphenated name and leave out its "des", so they need not stand
        // side by side.
        QTest::newRow("words across a hyphen") << QByteArray("/destinations?q=marie+reine+apotres")
                                               << QStringList{"Basilique Marie-Reine-des-Apôtres"};
        QTest::newRow("location") << QByteArray("/destinations?q=mvog-betsi")
                                  << QStringList{"Zoo de Mvog-Betsi"};
        // None of these names contains "museum", so the word is found in their tags. The places
        // come in catalogue order and not by how well they match.
        QTest::newRow("tag") << QByteArray("/destinations?q=museum")
                             << QStringList{"Musée National du Cameroun", "Monastère bénédictin du Mont Fébé",
                                            "Musée La Blackitude"};
        QTest::newRow("tag with a space")
            << QByteArray("/destinations?q=Day+Trip") << QStringList{"Réserve de la Méfou"};
        // A query word may match part of a word: "moko" is the beginning of "Mokolo".
        QTest::newRow("part of a word") << QByteArray("/destinations?q=MOKO") << QStringList{"Marché Mokolo"};
        QTest::newRow("description is not searched")
            << QByteArray("/destinations?q=bushmeat") << QStringList{};
        QTest::newRow("no match") << QByteArray("/destinations?q=zzzz") << QStringList{};
    }
    void searchIgnoresCaseAndAccents() {
        QFETCH(QByteArray, target);
        QFETCH(QStringList, expected);
        const Reply reply = m_client->get(target.toStdString());
        VERIFY_STATUS(reply, 200);
        QCOMPARE(q(reply.contentType()), QStringLiteral("application/json"));
        QVERIFY(reply.json.is_array());
        QCOMPARE(names(reply.json), expected);
    }

    void searchByCityNameFindsPlacesInIt() {
        const Reply reply = m_client->get("/destinations?q=yaounde");
        VERIFY_STATUS(reply, 200);
        const QStringList found = names(reply.json);
        for (const auto& d : m_catalogue) {
            const QString name = q(d.at("name").get<std::string>());
            // A place with a null location counts as outside the city; the type is tested first
            // because get would throw on null.
            const bool inCity =
                d.at("location").is_string() && q(d.at("location").get<std::string>()).contains("Yaoundé");
            // Holds both ways: a place is found just when its location names Yaoundé. A new
            // catalogue entry that has the city in its name or tags but lies elsewhere would fail
            // here.
            QVERIFY2(found.contains(name) == inCity, qPrintable(name));
        }
        QVERIFY(found.size() >= 12);
    }

    void emptyQueryGivesEverything_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("no query") << QByteArray("/destinations");
        QTest::newRow("empty q") << QByteArray("/destinations?q=");
        // A + stands for a space in a query, so q is three blanks here; %27 in the next row is an
        // apostrophe. Neither leaves a word to search for, and no word means no filter.
        QTest::newRow("spaces only") << QByteArray("/destinations?q=+++");
        QTest::newRow("punctuation only") << QByteArray("/destinations?q=-%27");
    }
    void emptyQueryGivesEverything() {
        QFETCH(QByteArray, target);
        const Reply reply = m_client->get(target.toStdString());
        VERIFY_STATUS(reply, 200);
        QCOMPARE(reply.json, m_catalogue);
    }

    // ---- recommendations ---------------------------------------------------------------------------

    void recommendationsForNewTraveller() {
        std::string token;
        QVERIFY(registerTraveller(token));
        const Reply first = m_client->get("/recommendations", token);
        VERIFY_STATUS(first, 200);
        QCOMPARE(q(first.contentType()), QStringLiteral("application/json"));
        QVERIFY(first.json.is_array());
        // Four to six places come back even for a traveller who has chosen nothing, so the list
        // cannot depend on itineraries alone.
        QVERIFY(first.json.size() >= 4 && first.json.size() <= 6);
        QSet<qint64> ids;
        for (const auto& d : first.json) {
            // Compares whole records, so a recommendation has to carry the same members and values
            // as its catalogue entry.
            QVERIFY2(std::find(m_catalogue.begin(), m_catalogue.end(), d) != m_catalogue.end(),
                     d.dump().c_str());
            ids.insert(d.at("id").get<qint64>());
        }
        QCOMPARE(ids.size(), int(first.json.size()));
        // A second request must give the same list in the same order: the choice must not be
        // random.
        QCOMPARE(m_client->get("/recommendations", token).json, first.json);
    }

    void recommendationsFollowChosenPlaces() {
        std::string token;
        QVERIFY(registerTraveller(token));
        // Taken before any itinerary exists; the later list must differ from it.
        const Reply before = m_client->get("/recommendations", token);
        // Two museums chosen: the other museum shows up, none of the chosen places does.
        VERIFY_STATUS(m_client->postJson("/itineraries", itineraryBody("Musées", {3, 9}), token), 201);
        const Reply after = m_client->get("/recommendations", token);
        VERIFY_STATUS(after, 200);
        QVERIFY(after.json.size() >= 4 && after.json.size() <= 6);
        QVERIFY(after.json != before.json);
        QSet<QString> chosenTags;
        for (const auto& d : m_catalogue) {
            const auto id = d.at("id").get<qint64>();
            // The two places chosen above, by id. The ids are written into this test, so
            // renumbering the catalogue breaks it.
            if (id == 3 || id == 9) {
                for (const auto& tag : d.at("tags"))
                    chosenTags.insert(q(tag.get<std::string>()));
            }
        }
        for (const auto& d : after.json)
            QVERIFY2(d.at("id") != 3 && d.at("id") != 9, d.dump().c_str());
        // Only the first place has to share a tag with the chosen ones; the rest may fill the list
        // up to four.
        bool sharesTag = false;
        for (const auto& tag : after.json.at(0).at("tags"))
            sharesTag = sharesTag || chosenTags.contains(q(tag.get<std::string>()));
        QVERIFY2(sharesTag, after.json.at(0).dump().c_str());
        QVERIFY(names(after.json).contains(QStringLiteral("Musée La Blackitude")));
        QCOMPARE(m_client->get("/recommendations", token).json, after.json);
    }

    // ---- itineraries -------------------------------------------------------------------------------

    void itineraryIsStoredAsReceived() {
        std::string token;
        std::string name;
        QVERIFY(registerTraveller(token, &name));
        // Mixes the forms a client may send: the id as a text or a number, and times with
        // milliseconds, with Z, with an offset and without seconds. The times must come back
        // character for character, not normalised.
        const json schedule = json::array({
            {{"destination_id", "1"},
             {"start", "2025-03-01T09:00:00.000"},
             {"end", "2025-03-01T10:10:00.000"}},
            {{"destination_id", 5},
             {"start", "2025-03-01T10:30:00.000Z"},
             {"end", "2025-03-01T11:40:00.000123Z"}},
            {{"destination_id", "6"}, {"start", "2025-03-01T12:00:00+01:00"}, {"end", "2025-03-01T13:20"}},
        });
        const Reply created = m_client->postJson(
            "/itineraries", itineraryBody("Journée à Yaoundé 🌄", json::array({"1", 5, "6"}), schedule),
            token);
        VERIFY_STATUS(created, 201);
        QCOMPARE(q(created.contentType()), QStringLiteral("application/json"));
        const json& it = created.json;
        QVERIFY(it.at("id").is_number_integer());
        QCOMPARE(q(it.at("user").get<std::string>()), q(name));
        QCOMPARE(q(it.at("title").get<std::string>()), QStringLiteral("Journée à Yaoundé 🌄"));
        // Ids are treated differently in the two lists: destinations gives them back as numbers,
        // so "1" turns into 1, while the schedule gives them back as texts, so 5 turns into "5".
        QCOMPARE(it.at("destinations"), json::array({1, 5, 6}));
        json expectedSchedule = schedule;
        expectedSchedule[1]["destination_id"] = "5"; // the text form of the number received
        QCOMPARE(it.at("schedule"), expectedSchedule);
        QCOMPARE(it.at("schedule").dump(), expectedSchedule.dump()); // member order too

        const Reply list = m_client->get("/itineraries", token);
        VERIFY_STATUS(list, 200);
        // What was answered on creation and what is listed later must be the same record.
        QCOMPARE(list.json, json::array({created.json}));
    }

    void itinerariesArePrivateAndInCreationOrder() {
        std::string ana, ben;
        QVERIFY(registerTraveller(ana));
        QVERIFY(registerTraveller(ben));
        // A traveller without itineraries gets an empty array, not an error or null.
        QCOMPARE(m_client->get("/itineraries", ana).json, json::array());
        for (const char* title : {"Premier", "Deuxième", "Troisième"})
            VERIFY_STATUS(m_client->postJson("/itineraries", itineraryBody(title, {1}), ana), 201);
        VERIFY_STATUS(m_client->postJson("/itineraries", itineraryBody("Ben's day", {2}), ben), 201);

        const json anas = m_client->get("/itineraries", ana).json;
        QCOMPARE(int(anas.size()), 3);
        QStringList titles;
        // Starts at 0, so the first id has to be positive, and each later one larger than the one
        // before.
        qint64 lastId = 0;
        for (const auto& it : anas) {
            titles << q(it.at("title").get<std::string>());
            QVERIFY(it.at("id").get<qint64>() > lastId);
            lastId = it.at("id").get<qint64>();
        }
        QCOMPARE(titles, (QStringList{"Premier", "Deuxième", "Troisième"}));
        const json bens = m_client->get("/itineraries", ben).json;
        QCOMPARE(int(bens.size()), 1);
        QCOMPARE(q(bens.at(0).at("title").get<std::string>()), QStringLiteral("Ben's day"));
    }

    void itineraryAcceptsLimits_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("destinationCount");
        QTest::addColumn<int>("scheduleCount");
        // 200 characters in 400 bytes: accepted, which shows that the limit counts characters. Its
        // counterpart with 201 is in itineraryRejectsBadBodies_data.
        QTest::newRow("200-character title")
            << QByteArray(json{{"title", std::string(QByteArray("é").repeated(200))}, {"destinations", {1}}}
                              .dump()
                              .c_str())
            << 1 << 0;
        json hundred = json::array();
        json entries = json::array();
        // Ids run from 1 to 20 five times: i = 19 gives 20 and i = 20 gives 1 again. The catalogue
        // has to contain all of them, and 100 entries use up the limit exactly.
        for (int i = 0; i < 100; ++i) {
            hundred.push_back(1 + i % 20);
            entries.push_back({{"destination_id", std::to_string(1 + i % 20)},
                               {"start", "2025-03-01T09:00:00.000"},
                               {"end", "2025-03-01T10:00:00.000"}});
        }
        QTest::newRow("100 destinations and entries")
            << QByteArray(json{{"title", "Tout Yaoundé"}, {"destinations", hundred}, {"schedule", entries}}
                              .dump()
                              .c_str())
            << 100 << 100;
        // The edges of what is accepted: a visit of no length on a leap day, microseconds, a zone
        // without seconds, and the years 1900 and 2200. The third entry seems to end before it
        // starts, but 10:00+01:00 is 09:00 UTC, half an hour before 09:30Z.
        const json times = json::array({
            {{"destination_id", "1"},
             {"start", "2024-02-29T09:00:00.000"},
             {"end", "2024-02-29T09:00:00.000"}},
            {{"destination_id", 2}, {"start", "2025-03-01T09:00:00.000123Z"}, {"end", "2025-03-01T10:00Z"}},
            {{"destination_id", "3"},
             {"start", "2025-03-01T10:00:00+01:00"},
             {"end", "2025-03-01T09:30:00Z"}},
            {{"destination_id", "4"}, {"start", "1900-01-01T00:00"}, {"end", "2200-12-31T23:59:59.999999"}},
        });
        QTest::newRow("times as clients write them")
            << QByteArray(json{{"title", "Horaires"}, {"schedule", times}}.dump().c_str()) << 0 << 4;
        // Both lists are optional, and a missing or null one is answered as an empty array.
        QTest::newRow("no lists") << QByteArray(R"({"title": "Plus tard"})") << 0 << 0;
        QTest::newRow("null lists")
            << QByteArray(R"({"title": "Plus tard", "destinations": null, "schedule": null})") << 0 << 0;
        // A place may be visited twice; repeats are neither refused nor merged.
        QTest::newRow("repeated place")
            << QByteArray(R"({"title": "Deux fois", "destinations": [4, 4]})") << 2 << 0;
    }
    void itineraryAcceptsLimits() {
        QFETCH(QByteArray, body);
        QFETCH(int, destinationCount);
        QFETCH(int, scheduleCount);
        // These go to the lasting traveller, whose few itineraries stay far from the cap of 200
        // for one account.
        const Reply reply = m_client->post("/itineraries", body.toStdString(), m_token);
        VERIFY_STATUS(reply, 201);
        QCOMPARE(int(reply.json.at("destinations").size()), destinationCount);
        QCOMPARE(int(reply.json.at("schedule").size()), scheduleCount);
        QCOMPARE(reply.json.at("title"), json::parse(body.toStdString()).at("title"));
    }

    void itineraryRejectsBadBodies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("detail");
        // Rows built here are valid JSON, so they get past the parser and fail with 422. A text
        // that is not JSON cannot come from a json value and is written out separately.
        const auto row = [](const char* name, const json& body, const char* detail) {
            QTest::newRow(name) << QByteArray(body.dump().c_str()) << 422 << QString(detail);
        };
        QTest::newRow("not JSON") << QByteArray("{title: 'x'}") << 400 << "Request body is not valid JSON.";
        QTest::newRow("string body") << QByteArray(R"("Journée")") << 422
                                     << "Request body must be a JSON object.";
        row("no title", {{"destinations", {1}}}, "\"title\" is required.");
        row("number title", {{"title", 7}}, "\"title\" must be a text.");
        row("empty title", {{"title", ""}}, "Title must not be empty.");
        row("blank title", {{"title", "   "}}, "Title must not be empty.");
        row("201-character title", {{"title", std::string(QByteArray("é").repeated(201))}},
            "Title must be at most 200 characters.");
        row("destinations as text", {{"title", "t"}, {"destinations", "1,2"}},
            "\"destinations\" must be an array.");
        // Uses an id that exists, so that the count is what gets refused and not an unknown place.
        json many = json::array();
        for (int i = 0; i < 101; ++i)
            many.push_back(1);
        row("101 destinations", {{"title", "t"}, {"destinations", many}},
            "An itinerary holds at most 100 destinations.");
        // The message names the offending id and not the valid one before it.
        row("unknown destination", {{"title", "t"}, {"destinations", {1, 999}}}, "Unknown destination: 999.");
        row("negative destination", {{"title", "t"}, {"destinations", {-1}}}, "Unknown destination: -1.");
        // A text passes as an id when it holds a number, as "1" does in
        // itineraryIsStoredAsReceived; a word does not.
        row("word as destination", {{"title", "t"}, {"destinations", {"mont-febe"}}},
            "Destination ids must be catalogue ids.");
        row("fraction as destination", {{"title", "t"}, {"destinations", {1.5}}},
            "Destination ids must be catalogue ids.");
        row("object as destination", {{"title", "t"}, {"destinations", {{{"id", 1}}}}},
            "Destination ids must be catalogue ids.");
        row("schedule as object", {{"title", "t"}, {"schedule", {{"destination_id", "1"}}}},
            "\"schedule\" must be an array.");
        row("entry not an object", {{"title", "t"}, {"schedule", {1}}},
            "Each schedule entry must be an object.");
        // start and end hold no times at all here, yet the detail is about destination_id, so that
        // is checked first.
        row("entry without destination", {{"title", "t"}, {"schedule", {{{"start", "s"}, {"end", "e"}}}}},
            "Each schedule entry needs a \"destination_id\" (a text or a whole number).");
        row("entry with empty destination",
            {{"title", "t"}, {"schedule", {{{"destination_id", ""}, {"start", "s"}, {"end", "e"}}}}},
            "Each schedule entry needs a \"destination_id\" (a text or a whole number).");
        row("entry with number start",
            {{"title", "t"}, {"schedule", {{{"destination_id", "1"}, {"start", 900}, {"end", "e"}}}}},
            "Each schedule entry needs a \"start\" text of at most 64 bytes.");
        row("entry without end",
            {{"title", "t"}, {"schedule", {{{"destination_id", "1"}, {"start", "2025-03-01T09:00:00.000"}}}}},
            "Each schedule entry needs a \"end\" text of at most 64 bytes.");
        // Schedule times the client could not read back, or that make no sense.
        const auto entry = [](const char* destination, const char* start, const char* end) {
            // With sound arguments this body would be accepted, so a row fails on the one value it
            // changes.
            return json{{"title", "t"},
                        {"schedule", {{{"destination_id", destination}, {"start", start}, {"end", end}}}}};
        };
        const auto badTime = [](const char* key, const char* text) {
            return QStringLiteral("Schedule \"%1\" must be a date and time such as 2025-03-01T09:00:00.000, "
                                  "with a year from 1900 to 2200: %2.")
                .arg(key, text)
                .toStdString();
        };
        const char* fine = "2025-03-01T09:00:00.000";
        // Each entry gives the row's name, the member that gets the bad text, and the text.
        // Several lie one step past a limit, such as month 13, hour 24, minute 60 and the years
        // 1899 and 2201.
        const std::vector<std::tuple<const char*, const char*, const char*>> times = {
            {"a word", "start", "tomorrow"},
            {"a date without a time", "start", "2025-03-01"},
            {"month 13", "start", "2025-13-01T09:00:00.000"},
            {"30 February", "end", "2025-02-30T09:00"},
            {"29 February of a common year", "end", "2023-02-29T09:00"},
            {"hour 24", "start", "2025-03-01T24:00"},
            {"minute 60", "start", "2025-03-01T09:60"},
            {"year 1899", "start", "1899-12-31T23:59"},
            {"year 2201", "end", "2201-01-01T00:00"},
            {"year 0", "start", "0000-01-01T00:00"},
            {"six-digit year", "start", "+012025-03-01T09:00"},
            {"offset of 24 hours", "end", "2025-03-01T10:00+24:00"},
            {"something after the zone", "end", "2025-03-01T10:00:00.000Zx"},
            {"space instead of T", "start", "2025-03-01 09:00"},
            {"fraction without digits", "start", "2025-03-01T09:00:00."},
        };
        for (const auto& [name, key, text] : times) {
            const std::string rowName = std::string("schedule ") + key + ": " + name;
            // string_view compares the characters; == on two const char* would compare addresses.
            const bool isStart = std::string_view(key) == "start";
            // The other member gets a valid time: a bad start is paired with an end on 2 March, a
            // bad end with the start in fine. The detail must then name the member that is really
            // wrong.
            QTest::newRow(rowName.c_str())
                << QByteArray(
                       entry("1", isStart ? text : fine, isStart ? "2025-03-02T09:00" : text).dump().c_str())
                << 422 << QString::fromStdString(badTime(key, text));
        }
        // One millisecond too early, so the comparison has to include fractions of a second.
        row("entry ending before it starts", entry("1", "2025-03-01T10:00", "2025-03-01T09:59:59.999"),
            "A schedule entry must not end before it starts.");
        // 10:00+01:00 is 09:00 UTC and the end is 08:30 UTC, so the entry ends half an hour early
        // once both are in one zone.
        row("entry ending before it starts across zones",
            entry("1", "2025-03-01T10:00:00+01:00", "2025-03-01T08:30:00Z"),
            "A schedule entry must not end before it starts.");
        // The schedule may name places that destinations does not list, as the accepted row of
        // times shows, but they must exist in the catalogue.
        row("schedule naming an unknown destination", entry("999", fine, fine),
            "Unknown destination in the schedule: 999.");
        row("schedule naming a destination by word", entry("mont-febe", fine, fine),
            "Unknown destination in the schedule: mont-febe.");
        json entries = json::array();
        for (int i = 0; i < 101; ++i)
            entries.push_back({{"destination_id", "1"}, {"start", fine}, {"end", fine}});
        row("101 entries", {{"title", "t"}, {"schedule", entries}}, "A schedule holds at most 100 entries.");
    }
    void itineraryRejectsBadBodies() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, detail);
        std::string token;
        // A new traveller for each row, so that the empty list at the end speaks for this request
        // alone.
        QVERIFY(registerTraveller(token));
        VERIFY_ERROR(m_client->post("/itineraries", body.toStdString(), token), status, detail);
        QCOMPARE(m_client->get("/itineraries", token).json, json::array()); // nothing half-stored
    }

    void oversizedBodiesAreRefused_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("chunked");
        QTest::newRow("/register with length") << "/register" << false;
        QTest::newRow("/register chunked") << "/register" << true;
        QTest::newRow("/itineraries with length") << "/itineraries" << false;
        QTest::newRow("/itineraries chunked") << "/itineraries" << true;
    }
    void oversizedBodiesAreRefused() {
        QFETCH(QString, path);
        QFETCH(bool, chunked);
        // 64 KiB of padding is the whole limit already; the JSON around it takes the body over.
        const std::string padding(64 * 1024, 'x');
        // Carries the members that both paths need, and unknown ones are ignored, so without the
        // cap this body would be accepted and the test would notice.
        const std::string body =
            json{{"username", "big"}, {"password", "p"}, {"title", "t"}, {"padding", padding}}.dump();
        std::string token;
        QVERIFY(registerTraveller(token));
        // With a length the service can refuse from the head; with chunks it has to count what
        // arrives.
        const Reply reply = chunked ? m_client->postChunked(path.toStdString(), body, token)
                                    : m_client->post(path.toStdString(), body, token);
        VERIFY_ERROR(reply, 413, "Request body too large (at most 64 KiB).");
        QCOMPARE(m_client->get("/itineraries", token).json, json::array());
        // The same client goes on working.
        VERIFY_STATUS(m_client->get("/destinations?q=mokolo"), 200);
    }

    // An upload far beyond the limit is cut off rather than read to its end. Whether the refusal still
    // reaches the client depends on how much it had written when the connection closed.
    void endlessUploadIsCutOff() {
        // 4 << 20 is 4 MiB, 64 times the limit on a body.
        const std::string body =
            json{{"username", "flood"}, {"password", "p"}, {"pad", std::string(4 << 20, 'x')}}.dump();
        const Reply reply = m_client->postChunked("/register", body);
        QVERIFY2(reply.status == 413 || reply.status == 0, reply.describe().c_str());
        // If the refusal does arrive, the connection must be given up: the rest of the body may
        // still be on its way and would be read as a next request.
        if (reply.status == 413)
            QCOMPARE(q(reply.headers.find("Connection")->second), QStringLiteral("close"));
        VERIFY_STATUS(m_client->get("/destinations?q=mokolo"), 200);
        // No account "flood" may exist: nothing in the body that was cut off has been acted upon.
        const Reply login = m_client->postJson("/login", {{"username", "flood"}, {"password", "p"}});
        VERIFY_ERROR(login, 401, "Incorrect username or password.");
    }

    void bodyJustUnderTheLimitIsRead() {
        std::string token;
        QVERIFY(registerTraveller(token));
        json body{{"title", "Presque trop"}, {"destinations", {2}}, {"padding", ""}};
        // The body was dumped with an empty padding, so its size is the overhead; spaces need no
        // escaping and fill the rest byte for byte, up to exactly 65,536. The limit itself is
        // therefore still allowed.
        body["padding"] = std::string(64 * 1024 - body.dump().size(), ' ');
        QCOMPARE(int(body.dump().size()), 64 * 1024);
        // The chunk headers do not count towards the limit: the same body passes with either
        // framing.
        VERIFY_STATUS(m_client->postChunked("/itineraries", body.dump(), token), 201);
        VERIFY_STATUS(m_client->post("/itineraries", body.dump(), token), 201);
    }

    // ---- tokens and routes -------------------------------------------------------------------------

    void protectedRoutesRefuseBadTokens_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("authorization"); // null: no header
        QTest::addColumn<QString>("detail");
        const QList<QPair<QByteArray, QByteArray>> routes = {
            {"GET", "/itineraries"}, {"POST", "/itineraries"}, {"GET", "/recommendations"}};
        // A valid token, set because data functions run after initTestCase; the rows spoil it or
        // leave out its scheme. "Not authenticated" is the answer when no bearer token was given,
        // "Invalid or expired token." when one was given but is not known.
        const QByteArray forged = QByteArray::fromStdString(m_token);
        for (const auto& [method, path] : routes) {
            const QByteArray prefix = method + " " + path + ": ";
            QTest::newRow((prefix + "no header").constData())
                << method << path << QByteArray() << "Not authenticated";
            QTest::newRow((prefix + "scheme only").constData())
                << method << path << QByteArray("Bearer") << "Not authenticated";
            QTest::newRow((prefix + "empty token").constData())
                << method << path << QByteArray("Bearer   ") << "Not authenticated";
            QTest::newRow((prefix + "basic").constData())
                << method << path << QByteArray("Basic YW5hOnNlY3JldA==") << "Not authenticated";
            QTest::newRow((prefix + "bare token").constData())
                << method << path << forged << "Not authenticated";
            QTest::newRow((prefix + "unknown token").constData())
                << method << path << QByteArray("Bearer abc") << "Invalid or expired token.";
            // Swaps the last of the 43 characters for one that surely differs: A becomes B,
            // anything else becomes A. The length stays right, so the service has to compare the
            // whole token.
            const char changed = forged.back() == 'A' ? 'B' : 'A';
            QTest::newRow((prefix + "altered token").constData())
                << method << path << "Bearer " + forged.left(42) + changed << "Invalid or expired token.";
            // The whole valid token is a prefix here, so matching the beginning must not be
            // enough.
            QTest::newRow((prefix + "token with suffix").constData())
                << method << path << "Bearer " + forged + "x"
                << "Invalid or expired token.";
        }
    }
    void protectedRoutesRefuseBadTokens() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, authorization);
        QFETCH(QString, detail);
        httplib::Headers headers;
        // Null and empty differ in QByteArray: null means that no header is sent.
        if (!authorization.isNull())
            headers.emplace("Authorization", authorization.toStdString());
        // POST gets a body that would be accepted with a valid token, which leaves the token as
        // the reason for refusal.
        const std::string body = method == "POST" ? R"({"title": "t"})" : "";
        const Reply reply = m_client->send(method.toStdString(), path.toStdString(), headers, body);
        VERIFY_ERROR(reply, 401, detail);
        // A 401 has to name the scheme to use. The count keeps a missing header from dereferencing
        // the end iterator.
        QCOMPARE(
            q(reply.headers.count("WWW-Authenticate") ? reply.headers.find("WWW-Authenticate")->second : ""),
            QStringLiteral("Bearer"));
    }

    void bearerSchemeIgnoresCase() {
        // Only the scheme is written differently; the token keeps its case, which is significant
        // in base64url.
        const Reply reply = m_client->send("GET", "/itineraries", {{"Authorization", "bearer " + m_token}});
        VERIFY_STATUS(reply, 200);
    }

    void unknownRoutesAnswerWithJson_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("allow");
        QTest::newRow("unknown path") << QByteArray("GET") << QByteArray("/nowhere") << 404 << "";
        QTest::newRow("trailing slash") << QByteArray("GET") << QByteArray("/destinations/") << 404 << "";
        QTest::newRow("root") << QByteArray("GET") << QByteArray("/") << 404 << "";
        QTest::newRow("post with body to unknown path")
            << QByteArray("POST") << QByteArray("/nowhere") << 404 << "";
        QTest::newRow("unknown picture")
            << QByteArray("GET") << QByteArray("/static/images/nowhere.png") << 404 << "";
        // %2F decodes to a slash, so the decoded name climbs out of the folder like the plain dots
        // in the next row. Both get the same 404 as a missing picture.
        QTest::newRow("picture outside the folder")
            << QByteArray("GET") << QByteArray("/static/images/..%2F..%2Fvoyalo-service") << 404 << "";
        QTest::newRow("dot segments")
            << QByteArray("GET") << QByteArray("/static/images/../../voyalo-service") << 404 << "";
        QTest::newRow("GET /login") << QByteArray("GET") << QByteArray("/login") << 405 << "POST";
        QTest::newRow("PUT /register") << QByteArray("PUT") << QByteArray("/register") << 405 << "POST";
        QTest::newRow("POST /destinations")
            << QByteArray("POST") << QByteArray("/destinations") << 405 << "GET, HEAD";
        // HEAD is listed wherever GET is, and the header is compared to the letter, its order
        // included.
        QTest::newRow("DELETE /itineraries")
            << QByteArray("DELETE") << QByteArray("/itineraries") << 405 << "GET, HEAD, POST";
        QTest::newRow("PATCH /recommendations")
            << QByteArray("PATCH") << QByteArray("/recommendations") << 405 << "GET, HEAD";
        // OPTIONS is refused with 405 like other methods that the path does not take; Allow still
        // tells which ones it does.
        QTest::newRow("OPTIONS /itineraries")
            << QByteArray("OPTIONS") << QByteArray("/itineraries") << 405 << "GET, HEAD, POST";
    }
    void unknownRoutesAnswerWithJson() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(QString, allow);
        // GET and OPTIONS go without a body, as one there would bring the 400 for bad framing. The
        // others carry a body that no handler reads; if the service left it in the stream, the GET
        // at the end on the same client would fail.
        const std::string body =
            method == "GET" || method == "OPTIONS" ? "" : R"({"username": "a", "password": "b"})";
        const Reply reply = m_client->send(method.toStdString(), target.toStdString(), {}, body);
        VERIFY_ERROR(reply, status, status == 404 ? "Not Found" : "Method Not Allowed");
        if (!allow.isEmpty())
            QCOMPARE(q(reply.headers.find("Allow")->second), allow);
        // The kept-alive connection is still in step with the service.
        VERIFY_STATUS(m_client->get("/destinations?q=lac"), 200);
    }

    // Neither passwords nor tokens are written anywhere in the data folder in the clear.
    void dataFolderHoldsNoSecrets() {
        const std::string password = "Unforgettable-Passphrase-4711";
        const std::string name = newName("secretive");
        // One token comes from registration and one from a sign-in, so that both ways of issuing a
        // token are searched for.
        const auto token = m_client->registerUser(name, password);
        QVERIFY(token);
        const auto second = m_client->login(name, password);
        QVERIFY(second);
        VERIFY_STATUS(m_client->postJson("/itineraries", itineraryBody("Plan", {1}), *second), 201);
        const QDir dir(m_service.dataDir());
        // Takes in the database and whatever files lie beside it while the service runs, since
        // fresh data need not be in the database file itself yet.
        const QStringList files = dir.entryList(QDir::Files);
        QVERIFY2(files.contains("voyalo.db"), qPrintable(files.join(", ")));
        qint64 scanned = 0;
        bool sawName = false;
        for (const QString& file : files) {
            QFile f(dir.filePath(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            scanned += bytes.size();
            QVERIFY2(!bytes.contains(QByteArray::fromStdString(password)), qPrintable(file));
            QVERIFY2(!bytes.contains(QByteArray::fromStdString(*token)), qPrintable(file));
            QVERIFY2(!bytes.contains(QByteArray::fromStdString(*second)), qPrintable(file));
            sawName = sawName || bytes.contains(QByteArray::fromStdString(name));
        }
        QVERIFY(sawName); // the scan does see what was written
        QVERIFY(scanned > 0);
    }
};

// Unlike the abuse tests, these decode pictures with QImage from QtGui, so they do not use the
// guiless main.
QTEST_MAIN(ServiceApiTest)
#include "service_api_test.moc"
