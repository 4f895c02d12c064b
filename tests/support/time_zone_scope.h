// Sets the process's time zone for one test and puts the previous one back.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* tz)
        : previous_(qgetenv("TZ")), hadTz_(qEnvironmentVariableIsSet("TZ")) {
        Set(tz);
    }
    ~TimeZoneScope() {
        if (hadTz_) {
            qputenv("TZ", previous_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    // Moves to another zone within the scope.
    static void Set(const char* tz) {
        qputenv("TZ", tz);
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    QByteArray previous_;
    bool hadTz_;
};
