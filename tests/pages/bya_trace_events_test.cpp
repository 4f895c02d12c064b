// The Bya tab's traced events on the real main window against a fake Bya service: a log-in that
// is redirected and sets the session cookie, then a log-out, leave each trace-only event's handler
// name in the log; the client's other events and the grids' mouse events trace their entry.
#include <QSignalSpy>
#include <functional>

#include "state/program_news.h"
#include "state/settings_state.h"
#include "support/bya_window.h"

namespace {

class ByaTraceEvents : public ByaWindowTest {
protected:
    void SetUp() override { StartWith("<x/>"); }
};

TEST_F(ByaTraceEvents, TheClientsTracedEventsLogTheirHandlersNames) {
    server.Set("/BROWSER/AUTHENTIFICATION", {302, "", {{"Location", "/BROWSER/NEWS"}}});
    server.Set("/BROWSER/NEWS", {200, "OK", {{"Set-Cookie", "SID=abc; path=/"}}});
    LogIn();
    Button(0)->click();  // the log-out, answered yes
    ASSERT_TRUE(Until(
        [&] { return CountWith(demo.DailyLogLines(), QStringLiteral("clHttpBya_OnClose")) > 0; }));
    const QStringList log = demo.DailyLogLines();
    for (const char* name : {"clHttpBya_OnOpen", "clHttpBya_OnRedirect", "clHttpBya_OnChanged",
                             "clCookieManagerBya_OnAddCookie"}) {
        EXPECT_GE(CountWith(log, QLatin1String(name)), 1) << name;
    }
    EXPECT_EQ(CountWith(log, QStringLiteral("clHttpBya_OnChanged")), 2) << "opened, then closed";
}

TEST_F(ByaTraceEvents, TheClientsAndTheGridsHandlersTraceTheirEntry) {
    struct Case {
        const char* label;
        std::function<void(ByaPage&)> call;
    };
    const Case cases[] = {
        {"Frm_Main:clHttpBya_OnSendRequest",
         [](ByaPage& page) {
             page.clHttpBya_OnSendRequest(0, QStringLiteral("GET"),
                                          QStringLiteral("http://127.0.0.1/BROWSER/NEWS"));
         }},
        {"Frm_Main:clHttpBya_OnReceiveProgress",
         [](ByaPage& page) { page.clHttpBya_OnReceiveProgress(0, 0, 0); }},
        // An answer of no request under way marks nothing.
        {"Frm_Main:clHttpBya_OnReceiveResponse",
         [](ByaPage& page) {
             page.clHttpBya_OnReceiveResponse(0, QStringLiteral("GET"),
                                              QStringLiteral("http://127.0.0.1/BROWSER/NEWS"),
                                              {QStringLiteral("HTTP/1.1 200 OK")});
         }},
        {"Frm_Main:fpSpreadBya_MouseDown", [](ByaPage& page) { page.fpSpreadBya_MouseDown(0); }},
        {"Frm_Main:fpSpreadBya_MouseUp", [](ByaPage& page) { page.fpSpreadBya_MouseUp(0); }},
    };
    for (const Case& c : cases) {
        QSignalSpy screen(&ProgramNews::Instance(), &ProgramNews::DebugScreenLine);
        Settings.DebugScreenActive = true;
        c.call(Page());
        Settings.DebugScreenActive = false;
        QStringList lines;
        for (const QList<QVariant>& line : screen) lines << line.at(0).toString();
        EXPECT_EQ(CountWith(lines, QLatin1String(c.label)), 1) << c.label;
    }
}

}  // namespace
