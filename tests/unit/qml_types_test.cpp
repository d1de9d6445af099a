// The core's load state and list models as the pages' QML sees them: registered under their own
// names, with the state's values and the models' roles usable from a delegate.
#include "app_engine.h"
#include "widgets/application_folder.h"
#include "models/destination_list_model.h"
#include "services/load_state.h"

#include <QFontDatabase>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QRawFont>
#include <QQmlEngine>
#include <QTest>

#include <memory>

// The tests here create a small QML document in an engine set up by prepareEngine and then inspect
// the resulting object from C++. A type that the Voyalo module doesn't offer under the expected
// name makes the component fail to create, and errorString then says which one.
class QmlTypesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pagesReachTheCoreTypes() {
        qputenv("VOYALO_SERVICE_URL", "http://127.0.0.1:8123");
        QQmlEngine engine;
        prepareEngine(engine);
        QQmlComponent component(&engine);
        // The document plays the part of a page. The delegate's required properties are filled
        // from model roles of the same names, so a renamed role would leave the delegate uncreated
        // and cards short. Each completed delegate puts its four values into cards, where the C++
        // side can read them.
        component.setData(R"(
            import QtQuick
            import Voyalo
            Item {
                id: root
                property LoadState load: LoadState { distinguishSessionExpired: false }
                property bool showsList: load.state === LoadState.Ready
                property var states: [LoadState.Loading, LoadState.SessionExpired, LoadState.Failed,
                                      LoadState.Empty, LoadState.Ready]
                property DestinationListModel destinations: DestinationListModel {}
                property ItineraryListModel itineraries: ItineraryListModel {}
                property ScheduleEntryListModel stops: ScheduleEntryListModel {}
                property var cards: []
                Repeater {
                    model: root.destinations
                    delegate: Item {
                        required property string destinationId
                        required property string locationText
                        required property string imageUrl
                        required property string transitionTag
                        Component.onCompleted: root.cards = root.cards.concat([[destinationId, locationText, imageUrl, transitionTag]])
                    }
                }
            }
        )",
                          QUrl("qrc:/qml_types_test.qml"));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));

        auto* load = root->property("load").value<LoadState*>();
        QVERIFY(load);
        QCOMPARE(load->distinguishSessionExpired(), false);
        // QML hands enum values over as numbers, hence the casts; the order is that of the states
        // array in the document.
        QCOMPARE(root->property("states").toList(),
                 QVariantList({int(LoadState::Loading), int(LoadState::SessionExpired),
                               int(LoadState::Failed), int(LoadState::Empty), int(LoadState::Ready)}));
        QCOMPARE(root->property("showsList").toBool(), false);
        // The value returned by begin() is passed back to finish(), and with false the load ends
        // as Ready. No event loop runs between this call and the check, so the showsList binding
        // has to be updated by the state's change signal during the call.
        load->finish(load->begin(), false);
        QCOMPARE(root->property("showsList").toBool(), true);

        auto* destinations = root->property("destinations").value<DestinationListModel*>();
        QVERIFY(destinations);
        // The JSON gives an id, a country and a relative picture path. With nothing else to show,
        // the location text is the country alone, and the transition tag is "destination-"
        // followed by the id.
        destinations->setDestinations({Destination::fromJson(
            Json::parse(R"({"id":"febe","country":"Cameroon","image_url":"media/f.jpg"})"))});
        // The Repeater reacts to the model's change within setDestinations, so its delegate has
        // already reported when cards is read.
        const QVariantList cards = root->property("cards").toList();
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.at(0).toStringList(),
                 QStringList({"febe", "Cameroon", "http://127.0.0.1:8123/media/f.jpg", "destination-febe"}));
    }

    // The icons are asked for by family: that family must be the font shipped beside the library
    // (not a system font of the same name), and it must draw every symbol the screens name.
    void iconsComeFromTheShippedFont() {
        QQmlEngine engine;
        prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Voyalo\n"
                          "QtObject { property var icons: Icons; property string family: IconFont.family }\n",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        const auto* icons = object->property("icons").value<QObject*>();
        QVERIFY(icons);

        const QString file = applicationDataFolder() + QStringLiteral("/fonts/VoyaloIcons.ttf");
        // Loaded straight from the file, so familyName() is the name written in the shipped font
        // and not the result of a lookup that could substitute another font.
        const QRawFont font(file, 24);
        QVERIFY(font.isValid());
        QCOMPARE(font.familyName(), object->property("family").toString());
        const QStringList families = QFontDatabase::families();
        // A count of zero would mean that the font database doesn't know the shipped family, so
        // asking for it by name would fall back to some other font.
        QCOMPARE(families.count(font.familyName()), 1);

        int symbols = 0;
        const QMetaObject* meta = icons->metaObject();
        // Starting at propertyOffset() leaves out inherited properties such as objectName.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QString name = QString::fromLatin1(meta->property(i).name());
            const QString symbol = meta->property(i).read(icons).toString();
            // size() counts UTF-16 units, so a property counts as a symbol when its text is a
            // single unit; longer or empty texts are passed over.
            if (symbol.size() != 1)
                continue;
            ++symbols;
            QVERIFY2(font.supportsCharacter(symbol.at(0)), qPrintable(name));
        }
        // Without this floor the loop would also pass if no property had been recognised as a
        // symbol.
        QVERIFY(symbols > 10);
    }
};

// The GUI variant of the test main is needed because Qt Quick and the font database require a
// QGuiApplication.
QTEST_MAIN(QmlTypesTest)
#include "qml_types_test.moc"
