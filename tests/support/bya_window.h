// The real main window logged in to a fake Bya service on 127.0.0.1: the fixture of the Bya page
// tests, with the page's controls found by name, a picture's bytes for covers and a bounded wait.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "bya/bya_session.h"
#include "core/now.h"
#include "mainwindow/frm_main.h"
#include "options/frm_setup.h"
#include "pages/bya_page.h"
#include "pages/tab_control.h"
#include "platform/grid/spread_grid.h"
#include "platform/net/http_client.h"
#include "state/bya_state.h"
#include "support/bya_server.h"
#include "support/demo_site.h"
#include "system/ticks.h"

// Bounds the waits for what comes on its own (an answer, a page shown): a machine loaded over its
// cores may take several seconds over what takes one, and a wait ends as soon as its event comes.
inline constexpr int kByaBoundMs = 60000;

inline std::string PngBytes() {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

inline bool Until(const std::function<bool()>& done) {
    return Lib_Systeme::PumpUntil(done, kByaBoundMs);
}

class ByaWindowTest : public ::testing::Test {
protected:
    // The log-in's answer; the news list answers newsPage.
    void StartWith(const std::string& newsPage) {
        ByaState = ByaStateRecord{};
        server.Set("/BROWSER/AUTHENTIFICATION",
                   {200, "OK", {{"Set-Cookie", "SID=abc; path=/"}}, 0, false, false});
        server.Set("/BROWSER/NEWS", {200, newsPage, {}, 0, false, false});
        window = demo.Start();
        ASSERT_TRUE(demo.loaded);
        FrmSetup::Instance()->SetTexteBya(0, server.BaseUrl());
        FrmSetup::Instance()->SetTexteBya(1, QStringLiteral("1-ABCDEF"));
        FrmSetup::Instance()->SetTexteBya(2, QStringLiteral("4321"));
        Page().Http().SetTimeouts(2000, 2000);
    }
    ByaPage& Page() const { return *window->Bya(); }
    // A control on the window's tab control by its object name (the note editor has an "RTFData"
    // of its own, outside it).
    template <typename W>
    W* Find(const char* name) const {
        W* control = window->SftTabsMain->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QPushButton* Button(int index) const {
        return Find<QPushButton>(("CommandButtonCnxBya_" + std::to_string(index)).c_str());
    }
    QLabel* Image(int index) const {
        return Find<QLabel>(("ImagePreEcoute_" + std::to_string(index)).c_str());
    }
    QString RowsPerPage() const { return Find<QComboBox>("ComboBya_1")->currentText(); }
    void LogIn() {
        Button(0)->click();
        ASSERT_TRUE(Until([] { return ByaState.ByaConnected && !ByaState.ByaRequestRunning; }));
    }
    Grid::SpreadGrid& Results() const { return *Find<Grid::SpreadGrid>("fpSpreadBya_0"); }
    // A click on a cell as the grid raises it: button down, row change, button up, click.
    static void Click(Grid::SpreadGrid& grid, int col, int row) {
        emit grid.MouseDown(Qt::LeftButton, {}, {});
        emit grid.LeaveRow(0, row);
        emit grid.MouseUp(Qt::LeftButton, {}, {});
        emit grid.Click(col, row);
    }
    Grid::SpreadGrid& Selection() const { return *Find<Grid::SpreadGrid>("fpSpreadBya_1"); }
    void WaitListShown() {
        ASSERT_TRUE(Until([&] {
            return !ByaState.ByaListPending && !ByaState.ByaListReady &&
                   !ByaState.ByaRequestRunning && Results().RowCount() > 0;
        }));
    }
    QString WorkFile(const QString& name) const { return Lib_Bya::ByaWorkFolder() + name; }

    ByaServer server;
    DemoSite demo;
    Frm_Main* window = nullptr;
};
