// Pictures of windows taken on the offscreen platform, for a look without a screen: saved as
// PNG files in the build folder and checked to show something.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QString>
#include <QWidget>

// Saves the widget as folder/name.png; fails when the file cannot be written or is one colour.
inline ::testing::AssertionResult SaveScreenshot(QWidget& widget, const QString& folder,
                                                 const QString& name) {
    if (!QDir().mkpath(folder)) return ::testing::AssertionFailure() << "no folder";
    const QString file = folder + u'/' + name + QStringLiteral(".png");
    QFile::remove(file);
    if (!widget.grab().save(file, "PNG"))
        return ::testing::AssertionFailure() << "not written: " << file.toStdString();
    const QImage image(file);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 2; ++y) {
        for (int x = 0; x < image.width() && colours.size() < 2; ++x)
            colours.insert(image.pixel(x, y));
    }
    if (colours.size() < 2)
        return ::testing::AssertionFailure() << "blank picture: " << file.toStdString();
    return ::testing::AssertionSuccess();
}
