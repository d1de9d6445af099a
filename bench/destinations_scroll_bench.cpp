// What the destination grid costs: 60 cards with their pictures at 1280 by 720, scrolled up and down
// by script for 5 s, once with the frosted panels blurring the backdrop and once with their tint
// alone. Prints the frame-time median and 95th percentile of each and their ratio; then the peak
// resident memory once the 60 cards have loaded and after 20 detail pages were opened and closed
// (with its growth while scrolling, on the first page and over the other 19), beside that of an
// empty Qt Quick window (startup_floor, beside this program) on the same renderer. Only the cards
// near the view are made in full: before the timed scroll, a first pass down the page fetches every
// picture once, and the requests are printed after each scroll.
// The destinations and their pictures come from a scripted local HTTP server; figures only.
//   DISPLAY=:99 LIBGL_ALWAYS_SOFTWARE=1 build/bench/destinations_scroll_bench [seconds]
// With --count N, a list of N destinations without pictures instead: the time from the answer to the
// first cards shown, the longest stall of the window's thread while the list is read and made, while
// it is scrolled down the whole grid and back, and while it is jumped through, and the peak memory
// beside the floor's.
//   DISPLAY=:99 LIBGL_ALWAYS_SOFTWARE=1 build/bench/destinations_scroll_bench --count 100000 [seconds]

#include "app_engine.h"
#include "platform/platform.h"
#include "services/preference_store.h"
#include "services/session_controller.h"

#include "scripted_http_server.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int cardCount = 60;

// The page as the shell shows it, in the window's page stack; `glass` false leaves the panels
// without a backdrop, so that they draw their tint alone.
QByteArray scene(bool glass) {
    return QByteArray(R"(
import QtQuick
import Voyalo
Item {
    id: root
    property SessionController controller
    property alias pages: stack
    property Item glassBackdrop: )") + (glass ? "background" : "null") + R"(
    ScreenBackground { id: background; anchors.fill: parent; overBlack: true }
    PageStack {
        id: stack
        anchors.fill: parent
        home: DestinationsPage { objectName: "page"; controller: root.controller }
    }
    Binding { target: AppWindow; property: "pages"; value: stack }
}
)";
}

QByteArray pictureBytes() {
    QImage image(800, 500, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 500);
    sky.setColorAt(0, QColor(240, 180, 90));
    sky.setColorAt(1, QColor(30, 90, 60));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(20, 60, 40));
    painter.drawEllipse(QPointF(300, 520), 420, 200);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The picture addresses carry the phase: each phase's window decodes its own pictures, as the
// application's one window does, instead of finding the other window's in Qt's cache.
QByteArray destinationsJson(const char* phase) {
    QByteArray json = "[";
    for (int i = 1; i <= cardCount; ++i) {
        if (i > 1)
            json += ',';
        json += QStringLiteral(R"({"id":%1,"name":"Destination %1","country":"Cameroon","location":"Quartier %1, Yaoundé",)"
                               R"("description":"A place worth a visit, with a view over the hills and a market nearby.",)"
                               R"("tags":["nature","market","view"],"image_url":"/static/images/p%1.png?%2"})")
                    .arg(i)
                    .arg(QLatin1String(phase))
                    .toUtf8();
    }
    return json + "]";
}

// VmHWM and VmRSS of a process in MiB.
std::pair<double, double> memoryOf(const QString& pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    double peak = 0, resident = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
            else if (line.startsWith("VmRSS:"))
                resident = line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        }
    }
    return {peak, resident};
}

// Runs the event loop until the condition holds, checked every 10 ms, or the time is up. The loop
// sleeps between events: a spinning wait took a core from the renderer's threads.
void waitFor(const std::function<bool()>& condition, int timeoutMs) {
    if (condition())
        return;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    check.start(10);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

void settle(int ms) {
    waitFor([] { return false; }, ms);
}

// The card pictures under `item`, and how many of them are ready. Walks the item tree: the cards a
// repeater makes are not QObject children of the page.
std::pair<int, int> cardPictures(QQuickItem* item) {
    std::pair<int, int> found{0, 0};
    if (item->objectName() == QLatin1String("cardPicture")) {
        ++found.first;
        found.second += item->property("status").toInt() == 1 ? 1 : 0;
    }
    for (QQuickItem* child : item->childItems()) {
        const auto [pictures, ready] = cardPictures(child);
        found.first += pictures;
        found.second += ready;
    }
    return found;
}

// Runs the event loop until every card picture made so far is decoded, or the time is up.
void waitForMadePictures(QQuickItem* page, int timeoutMs) {
    waitFor(
        [page] {
            const auto [pictures, ready] = cardPictures(page);
            return pictures > 0 && ready == pictures;
        },
        timeoutMs);
}

struct Frames {
    double median = 0;
    double p95 = 0;
    int count = 0;
    // The processor time of all the process's threads per frame: steadier than the wall-clock
    // times on a shared machine, and what the frame costs when cores are scarce.
    double cpuPerFrame = 0;
};

double processCpuMs() {
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Scrolls the page's column from top to bottom and back for `seconds`, a step per frame at a fixed
// speed, and takes the time between swapped frames.
Frames scroll(QQuickView& view, QQuickItem* scroller, double seconds) {
    const qreal range = scroller->property("contentHeight").toReal() - scroller->height();
    std::vector<double> intervals;
    QElapsedTimer clock;
    qint64 last = -1;
    QObject context;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &context, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            intervals.push_back((now - last) / 1e6);
        last = now;
        // 1200 pixels a second, up and down.
        const double travelled = std::fmod(now / 1e9 * 1200, 2 * range);
        scroller->setProperty("contentY", travelled < range ? travelled : 2 * range - travelled);
        view.update();
    });
    clock.start();
    const double cpuStart = processCpuMs();
    view.update();
    settle(int(seconds * 1000));
    const double cpu = processCpuMs() - cpuStart;
    QObject::disconnect(&view, nullptr, &context, nullptr);
    Frames frames;
    if (intervals.empty())
        return frames;
    std::sort(intervals.begin(), intervals.end());
    frames.count = int(intervals.size());
    frames.cpuPerFrame = cpu / frames.count;
    frames.median = intervals[intervals.size() / 2];
    frames.p95 = intervals[std::min(intervals.size() - 1, size_t(intervals.size() * 0.95))];
    return frames;
}

QByteArray manyDestinationsJson(int count) {
    QByteArray json = "[";
    json.reserve(count * 220);
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            json += ',';
        json += QStringLiteral(R"({"id":%1,"name":"Destination %1","country":"Cameroon","location":"Quartier %1, Yaoundé",)"
                               R"("description":"A place worth a visit, with a view over the hills and a market nearby.",)"
                               R"("tags":["nature","market","view"]})")
                    .arg(i)
                    .toUtf8();
    }
    return json + "]";
}

// The made cards under `item`.
int madeCards(QQuickItem* item) {
    int made = item->property("transitionTag").isValid() && item->property("made").toBool() ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        made += madeCards(child);
    return made;
}

int runFloor();

// The --count mode; see the head of this file.
int runLargeList(SessionController& controller, ScriptedHttpServer& server, int count, double seconds) {
    const double floorPeak = runFloor() / 10.0;
    server.clear();
    server.enqueue(200, "application/json", manyDestinationsJson(count));
    QQuickView view;
    prepareEngine(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(Qt::black);
    QQmlComponent component(view.engine());
    component.setData(scene(true), QUrl());
    auto* root = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{"controller", QVariant::fromValue(&controller)}}, view.engine()->rootContext()));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // The window's thread ticks every 5 ms; the longest gap between ticks is its longest stall.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0, longestStall = 0, answeredAt = -1, shownAt = -1;
    QQuickItem* page = nullptr;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        // Stalls count from the request on: the window's own first showing (its renderer set up)
        // is not the list's.
        if (answeredAt >= 0)
            longestStall = std::max(longestStall, now - lastTick);
        lastTick = now;
        if (answeredAt < 0 && !server.requests().isEmpty())
            answeredAt = now;
        if (answeredAt >= 0 && shownAt < 0 && page && madeCards(page) > 0)
            shownAt = now;
    });
    lastTick = clock.nsecsElapsed();
    ticks.start(5);
    view.setContent(QUrl(), nullptr, root);
    view.resize(1280, 720);
    view.show();
    page = root->findChild<QQuickItem*>("page");
    waitFor([&] { return shownAt >= 0; }, 120000);
    if (shownAt < 0) {
        std::fprintf(stderr, "no card was shown\n");
        return 1;
    }
    const qint64 loadStall = longestStall;
    auto* scroller = page->property("scroller").value<QQuickItem*>();
    const qreal range = scroller->property("contentHeight").toReal() - scroller->height();
    // Down and up at 1200 pixels a second from the top, then ten jumps across the whole grid.
    longestStall = 0;
    scroll(view, scroller, seconds);
    const qint64 scrollStall = longestStall;
    longestStall = 0;
    for (int jump = 0; jump < 10; ++jump) {
        scroller->setProperty("contentY", range * ((jump * 7) % 10) / 9.0);
        settle(200);
    }
    const qint64 jumpStall = longestStall;
    const auto [peak, resident] = memoryOf(QStringLiteral("self"));
    std::printf("%d destinations: first cards %.0f ms after the answer; longest stall %.0f ms while read and made, "
                "%.0f ms while scrolled, %.0f ms while jumped through; %d cards made at the end\n",
                count, (shownAt - answeredAt) / 1e6, loadStall / 1e6, scrollStall / 1e6, jumpStall / 1e6,
                madeCards(page));
    std::printf("peak %.1f MiB, resident %.1f MiB; floor %.1f MiB; peak / floor %.2f\n", peak, resident, floorPeak,
                floorPeak > 0 ? peak / floorPeak : 0.0);
    delete root;
    return 0;
}

int runFloor() {
    const QString floor = QCoreApplication::applicationDirPath() + QStringLiteral("/startup_floor");
    QProcess process;
    process.start(floor, {});
    if (!process.waitForStarted(10000))
        return -1;
    QByteArray err;
    waitFor([&] {
        err += process.readAllStandardError();
        return err.contains("startup-trace home");
    }, 20000);
    settle(1000);
    const auto [peak, resident] = memoryOf(QString::number(process.processId()));
    process.kill();
    process.waitForFinished(5000);
    std::printf("empty Qt Quick window (floor): peak %.1f MiB, resident %.1f MiB\n", peak, resident);
    return int(peak * 10);
}

} // namespace

int main(int argc, char* argv[]) {
    // The picture cache goes to a folder of this run, so every run starts cold.
    QTemporaryDir home;
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    int count = 0;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--count")); at >= 0 && at + 1 < arguments.size()) {
        count = arguments.at(at + 1).toInt();
        arguments.remove(at, 2);
    }
    const double seconds = !arguments.isEmpty() ? std::max(1.0, arguments.first().toDouble()) : 5.0;

    ScriptedHttpServer server;
    if (!server.listen())
        return 1;
    qputenv("VOYALO_SERVICE_URL", server.baseUrl().toUtf8());
    PreferenceStore::openAt(home.filePath("preferences.ini"));
    SessionController controller;
    QCoro::waitFor(controller.initialize());
    server.enqueue(200, "application/json", R"({"access_token":"tok-1","token_type":"bearer"})");
    QCoro::waitFor(controller.login("bench", "bench-pass"));
    if (count > 0)
        return runLargeList(controller, server, count, seconds);

    const QByteArray picture = pictureBytes();
    const double floorPeak = runFloor() / 10.0;

    double firstPeak = 0, beforePages = 0, afterFirstPage = 0, afterTenPages = 0, afterPages = 0;
    Frames withGlass, withoutGlass;
    for (const bool glass : {true, false}) {
        server.clear();
        server.enqueue(200, "application/json", destinationsJson(glass ? "frosted" : "tint"));
        // Cacheable as the service's own pictures are, so that the detail pages find them cached.
        const QByteArray response = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: public, max-age=86400\r\n"
                                    "Content-Length: " + QByteArray::number(picture.size()) + "\r\n\r\n" + picture;
        // Spare answers: a request repeated on a new connection takes one too.
        for (int i = 0; i < 2 * cardCount; ++i)
            server.enqueueRaw(response);

        QQuickView view;
        prepareEngine(*view.engine());
        dropPicturesOnceUploaded();
        returnLargeBlocksWhenFreed();
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setColor(Qt::black);
        QQmlComponent component(view.engine());
        component.setData(scene(glass), QUrl());
        if (component.isError()) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return 1;
        }
        QObject* object = component.createWithInitialProperties(
            {{"controller", QVariant::fromValue(&controller)}}, view.engine()->rootContext());
        auto* root = qobject_cast<QQuickItem*>(object);
        if (!root) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return 1;
        }
        view.setContent(QUrl(), nullptr, root);
        view.resize(1280, 720);
        view.show();
        QQuickItem* page = root->findChild<QQuickItem*>("page");
        // The results in, and the pictures of the cards near the view decoded: the others make none.
        waitForMadePictures(page, 60000);
        settle(500);
        auto* scroller = page->property("scroller").value<QQuickItem*>();
        QSet<QByteArray> distinct;
        for (const auto& request : server.requests())
            distinct.insert(request.target);
        std::printf("%s: %lld requests for %lld addresses\n", glass ? "frosted" : "tint only",
                    qlonglong(server.requests().size()), qlonglong(distinct.size()));
        if (glass) {
            firstPeak = memoryOf(QStringLiteral("self")).first;
            std::printf("%d cards, %d of them with their pictures (%lld requests): peak %.1f MiB, "
                        "resident %.1f MiB\n",
                        cardCount, cardPictures(page).first, qlonglong(server.requests().size()), firstPeak,
                        memoryOf(QStringLiteral("self")).second);
        }
        // Every picture fetched once before the timed scroll, as when every card was made at once:
        // the view goes down the page half a screen at a time, each step waiting for the pictures of
        // the cards made there. The timed scroll then makes cards again from the disk cache, and its
        // frames show what a page already looked through costs, as they did with every card made.
        const qreal range = scroller->property("contentHeight").toReal() - scroller->height();
        for (qreal y = 0; y < range + scroller->height() / 2; y += scroller->height() / 2) {
            scroller->setProperty("contentY", std::min(y, range));
            settle(150); // the cards that came near are made over a few frames
            waitForMadePictures(page, 10000);
        }
        scroller->setProperty("contentY", 0);
        settle(300);
        (glass ? withGlass : withoutGlass) = scroll(view, scroller, seconds);
        // A card made again as the view nears it finds its picture in the disk cache: one request an
        // address.
        {
            QSet<QByteArray> addresses;
            for (const auto& request : server.requests())
                addresses.insert(request.target);
            std::printf("%s, after scrolling: %lld requests for %lld addresses\n",
                        glass ? "frosted" : "tint only", qlonglong(server.requests().size()),
                        qlonglong(addresses.size()));
        }

        if (glass) {
            auto* pages = root->property("pages").value<QQuickItem*>();
            // Only the cards near the view are made, and made again as the view moves: the pages are
            // opened from those there are at each turn.
            const auto cardsNow = [page] {
                QList<QQuickItem*> cards;
                auto* grid = page->findChild<QQuickItem*>("destinationGrid");
                for (QQuickItem* child : grid ? grid->childItems() : QList<QQuickItem*>())
                    if (child->property("transitionTag").isValid())
                        cards.append(child);
                return cards;
            };
            if (cardsNow().isEmpty()) {
                std::fprintf(stderr, "no cards\n");
                return 1;
            }
            scroller->setProperty("contentY", 0);
            settle(300);
            {
                const auto [peak, resident] = memoryOf(QStringLiteral("self"));
                std::printf("after scrolling, before the detail pages: peak %.1f MiB, resident %.1f MiB\n",
                            peak, resident);
                beforePages = peak;
            }
            for (int i = 0; i < 20; ++i) {
                const QList<QQuickItem*> cards = cardsNow();
                QMetaObject::invokeMethod(cards.at(i % cards.size()), "opened");
                waitFor([&] { return !pages->property("busy").toBool() && pages->property("depth").toInt() == 2; }, 5000);
                settle(100);
                QMetaObject::invokeMethod(pages, "pop");
                waitFor([&] { return !pages->property("busy").toBool() && pages->property("depth").toInt() == 1; }, 5000);
                settle(100);
                if (i == 0 || i == 9 || i == 19) {
                    const auto [peak, resident] = memoryOf(QStringLiteral("self"));
                    std::printf("after %d detail pages: peak %.1f MiB, resident %.1f MiB\n", i + 1, peak, resident);
                    (i == 0 ? afterFirstPage : i == 9 ? afterTenPages : afterPages) = peak;
                }
            }
        }
        delete root;
    }

    std::printf("frame time with frosted panels: median %.2f ms, p95 %.2f ms (%d frames), processor %.1f ms a frame\n",
                withGlass.median, withGlass.p95, withGlass.count, withGlass.cpuPerFrame);
    std::printf("frame time with tint only:      median %.2f ms, p95 %.2f ms (%d frames), processor %.1f ms a frame\n",
                withoutGlass.median, withoutGlass.p95, withoutGlass.count, withoutGlass.cpuPerFrame);
    if (withoutGlass.p95 > 0 && withoutGlass.median > 0)
        std::printf("ratio frosted / tint: median %.2f, p95 %.2f\n", withGlass.median / withoutGlass.median,
                    withGlass.p95 / withoutGlass.p95);
    if (floorPeak > 0)
        std::printf("peak after 60 cards / floor: %.2f; after 20 pages / floor: %.2f\n",
                    firstPeak / floorPeak, afterPages / floorPeak);
    // The peak's growth in parts: a leak would show over the pages after the first, and keep showing
    // over the last ten. The first page also loads what every page shares (its components,
    // shaders, fonts); the peak still rises over the next few, then stays.
    std::printf(
        "peak growth: %.1f MiB while scrolling; over the 20 pages %.1f MiB, of which %.1f on the first, "
        "%.1f over the other 19 and %.1f over the last 10\n",
        beforePages - firstPeak, afterPages - beforePages, afterFirstPage - beforePages,
        afterPages - afterFirstPage, afterPages - afterTenPages);
    return 0;
}
