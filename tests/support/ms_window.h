// The real main window on a demo site, its Music Story tab on display and connected to a fake
// relay that answers every query with an empty page until a test says otherwise.
#pragma once

#include <gtest/gtest.h>

#include <QPushButton>

#include "mainwindow/frm_main.h"
#include "musicstory/ms_answer.h"
#include "musicstory/ms_relay.h"
#include "options/frm_setup.h"
#include "pages/musicstory_page.h"
#include "pages/tab_control.h"
#include "platform/net/http_client.h"
#include "state/musicstory_state.h"
#include "support/demo_site.h"
#include "support/ms_page_controls.h"
#include "support/ms_relay.h"

class MsConnectedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        MusicStoryState = MusicStoryStateRecord{};
        MsAnswers() = MusicStoryAnswers{};
        relay.SetTokens({200, "T1|S1"});
        relay.SetQueries({200, MsRelay::DataAnswer(1, "")});
        window = demo.Start();
        ASSERT_TRUE(demo.loaded);
        FrmSetup* setup = FrmSetup::Instance();
        setup->SetTexteMSRelais(0, relay.BaseUrl());
        setup->SetTexteMSRelais(1, MsRelay::ApiUrl());
        window->MusicStory()->Relay().Http().SetTimeouts(2000, 2000);
        window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey(QStringLiteral("Music Story")));
        PageOf(window).CommandButtonCnxMusicStory[0]->click();
        ASSERT_TRUE(MusicStoryState.MsConnected);
    }

    MsRelay relay;
    DemoSite demo;
    Frm_Main* window = nullptr;
};
