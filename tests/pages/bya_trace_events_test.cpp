// The Bya tab's trace-only events on the real main window against a fake Bya service: a log-in
// that is redirected and sets the session cookie, then a log-out, leave each event's handler name
// in the log.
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

}  // namespace
