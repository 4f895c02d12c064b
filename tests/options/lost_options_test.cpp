// Options typed and lost to a stop on a settings folder that takes nothing (made read-only, or on
// a full disk): the box that says so is shown to nobody, so the next start tells it, once, with
// the file, the reason and the settings lost, and then forgets it.
#include "options/lost_options.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "options/frm_setup.h"
#include "options/udp_pages.h"
#include "platform/msgbox/msgbox.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "support/full_folder.h"
#include "support/read_only_folder.h"
#include "support/setup_fixture.h"
#include "support/site_run.h"

namespace {

// The session's runtime folder, one of the test's own.
class RuntimeFolder {
public:
    RuntimeFolder() : previous_(qgetenv("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder_.path()));
    }
    ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", previous_); }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    QStringList Accounts() const {
        return QDir(folder_.path())
            .entryList({QStringLiteral("*") + QLatin1String(LostOptions::kMark)}, QDir::Files);
    }

private:
    QTemporaryDir folder_;
    QByteArray previous_;
};

// The dialog loaded on a settings file of its own, one port changed by the user; the file.
QString LoadAndChangeAPort(SetupRun& setup) {
    const QString file = SetupRun::SettingsFile();
    WriteSiteIni(setup, file, QStringLiteral("[UDP_IN]\nPort_8=9608\n"));
    setup.Load().Reseau().TexteUDPPortSource(8)->setText(QStringLiteral("9618"));
    return file;
}

// A folder that refuses every write while it lives.
using Refusal = std::function<std::shared_ptr<void>(const QString& nativeFolder)>;

TEST(LostOptions, OptionsLostToAStopAreToldAtTheNextStartAndThenForgotten) {
    struct Case {
        const char* name;
        Refusal refuse;
        QStringList reasons;  // as the notice may give it, in French
    };
    const Case cases[] = {
        {"a settings folder made read-only",
         [](const QString& folder) { return std::make_shared<ReadOnlyFolder>(folder); },
         // Permissions, or the immutable flag that holds root back.
         {QStringLiteral("Accès refusé"), QStringLiteral("Opération non autorisée")}},
        {"a settings folder on a full disk",
         [](const QString& folder) { return std::make_shared<FullFolder>(folder); },
         {QStringLiteral("Le disque est plein")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RuntimeFolder runtime;
        SetupRun setup;
        const QString file = LoadAndChangeAPort(setup);
        const QString folder = QFileInfo(Paths::ToNative(file)).path();
        {
            const std::shared_ptr<void> refused = c.refuse(folder);
            // The system stops the program: nobody answers, and the question saves.
            MsgBox::BeginStop();
            setup.Unload();
            MsgBox::ResetStop();
        }
        EXPECT_EQ(IniValue(file, QStringLiteral("UDP_IN"), QStringLiteral("Port_8")), u"9608");
        EXPECT_EQ(runtime.Accounts().size(), 1) << "kept where the settings folder took nothing";

        QStringList notices;
        IniDamageNoticeScope notice;
        setup.Restart(
            [&] { notice.Set([&](const QString&, const QString& text) { notices << text; }); });
        const QStringList told = notices.filter(QStringLiteral("À l'arrêt du programme, le "));
        ASSERT_EQ(told.size(), 1) << notices.join(u'\n').toStdString();
        EXPECT_TRUE(
            told[0].contains(QStringLiteral(", des options changées n'ont pas pu être "
                                            "enregistrées, et elles sont perdues")))
            << told[0].toStdString();
        bool reasonSaid = false;
        for (const QString& reason : c.reasons) {
            reasonSaid = reasonSaid || told[0].contains(file + QStringLiteral(" : ") + reason);
        }
        EXPECT_TRUE(reasonSaid) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("Réglages perdus :\r\n") + file +
                                     QStringLiteral(" : [UDP_IN] Port_8\r\n")))
            << told[0].toStdString();
        EXPECT_EQ(Program.ListeIncidents[0]
                      .filter(QStringLiteral("Err: Options: options changed before an earlier "
                                             "stop could not be saved and are lost"))
                      .size(),
                  1);
        EXPECT_TRUE(runtime.Accounts().isEmpty());

        notices.clear();
        setup.Restart(
            [&] { notice.Set([&](const QString&, const QString& text) { notices << text; }); });
        EXPECT_TRUE(notices.filter(QStringLiteral("À l'arrêt du programme, le ")).isEmpty());
    }
}

// A save that fails at a close the user asked for is said in its box, which the user sees: the
// next start has nothing to add.
TEST(LostOptions, AFailedSaveTheUserWasShownIsNotToldAgain) {
    const RuntimeFolder runtime;
    SetupRun setup;
    const QString file = LoadAndChangeAPort(setup);
    {
        const FullFolder full(QFileInfo(Paths::ToNative(file)).path());
        setup.Unload(MsgBox::Answer::Yes);
    }
    ASSERT_EQ(setup.boxes.size(), 2);
    EXPECT_TRUE(setup.boxes[1].text.endsWith(
        QStringLiteral("Les modifications qui n'ont pas pu être enregistrées sont perdues.")));
    EXPECT_TRUE(runtime.Accounts().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Paths::ToNative(file) + QLatin1String(LostOptions::kMark)));
}

}  // namespace
