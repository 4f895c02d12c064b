// Test hooks set for one scope. A guard puts a hook in place and, at scope end, puts back the one
// that was there before it first set one, so a test leaves the program as it found it whatever it
// asserts and however it ends. Set again within the scope as often as needed.
#pragma once

#include <QUrl>
#include <optional>
#include <utility>
#include <vector>

#include "bya/bya_export.h"
#include "core/labels.h"
#include "core/log_writer.h"
#include "core/now.h"
#include "core/regional_settings.h"
#include "database/db_call.h"
#include "database/db_files.h"
#include "dialogs/frm_selectbase.h"
#include "dialogs/frm_selectsvfcn.h"
#include "musicstory/ms_pictures.h"
#include "musicstory/ms_search_hook.h"
#include "options/frm_setup.h"
#include "platform/msgbox/msgbox.h"
#include "podcast/article_publication.h"
#include "podcast/sound_preparation.h"
#include "shell/systray.h"
#include "system/files.h"
#include "system/ini_cache.h"
#include "system/ini_damage.h"
#include "system/processes.h"
#include "system/ticks.h"
#include "transfer/montage_driver.h"
#include "transfer/mp3_conversion.h"

namespace HookScopeDetail {
template <class Setter>
struct SetterOf;
// A hook's setter takes the new value and returns the one it replaced.
template <class Value, class Argument>
struct SetterOf<Value (*)(Argument)> {
    using Type = Value;
};
}  // namespace HookScopeDetail

template <auto Setter>
class HookScope {
public:
    using Value = typename HookScopeDetail::SetterOf<decltype(Setter)>::Type;

    // Sets nothing yet: a fixture holds the guard and sets the hook in its SetUp.
    HookScope() = default;
    explicit HookScope(Value value) { Set(std::move(value)); }
    ~HookScope() {
        if (previous_) Setter(std::move(*previous_));
    }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

    void Set(Value value) {
        Value replaced = Setter(std::move(value));
        if (!previous_) previous_ = std::move(replaced);
    }

private:
    std::optional<Value> previous_;
};

// The same for a hook that is a variable (a window's stand-in for its modal loop).
template <class T>
class VariableScope {
public:
    explicit VariableScope(T& variable) : variable_(variable), previous_(variable) {}
    VariableScope(T& variable, T value) : VariableScope(variable) { variable_ = std::move(value); }
    ~VariableScope() { variable_ = std::move(previous_); }
    VariableScope(const VariableScope&) = delete;
    VariableScope& operator=(const VariableScope&) = delete;

    void Set(T value) { variable_ = std::move(value); }

private:
    T& variable_;
    T previous_;
};

// Every hook of the program, by what it stands in for.
using BoxAnswererScope = HookScope<&MsgBox::SetAnswerer>;
using DialogAnswererScope = HookScope<&MsgBox::SetDialogAnswerer>;
using ShownUnattendedScope = HookScope<&MsgBox::SetShownUnattended>;
using RecordManagerCallScope = HookScope<&Lib_Data_BTrieve::SetRecordManagerCall>;
using DbPauseScope = HookScope<&Lib_Data_BTrieve::SetPause>;
using DbErrorReportScope = HookScope<&Lib_Data_BTrieve::SetErrorReport>;
using FileRecordManagerScope = HookScope<&Lib_Data_BTrieve::SetFileRecordManager>;
using NowSourceScope = HookScope<&Lib_Public::SetNowSource>;
using RegionalSettingsScope = HookScope<&Lib_Public::SetRegionalSettings>;
using LabelsNowSourceScope = HookScope<&Labels::SetNowSource>;
using LogSinkScope = HookScope<&Lib_Public::SetLogSink>;
using TickSourceScope = HookScope<&SetTickSource>;
using UrlOpenerScope = HookScope<&Lib_Systeme::SetUrlOpener>;
using OpenerWaitLimitScope = HookScope<&Lib_Systeme::SetOpenerWaitLimit>;
using TrayAvailabilityScope = HookScope<&Lib_SysTray::SetTrayAvailability>;
using ExportWaitScope = HookScope<&Lib_Bya::SetExportWaitMs>;
using SearchPageReaderScope = HookScope<&Lib_MusicStory::SetSearchPageReader>;
using PictureTimeOutScope = HookScope<&Lib_MusicStory::SetPictureTimeOutMs>;
using PublicationHookScope = HookScope<&Podcast::SetPublicationHook>;
using SoundPreparationScope = HookScope<&FrmSetupPodcast::SetSoundPreparationCalls>;
using CommandHandlerScope = HookScope<&FrmSetup::SetCommandHandler>;
using CommandReaderScope = HookScope<&FrmSetup::SetCommandReader>;
using MontageTimingsScope = HookScope<&Lib_Montage::SetMontageTimings>;
using ConvertWaitLimitScope = HookScope<&Lib_Convert::SetConvertWaitLimit>;
using FreeSpaceReaderScope = HookScope<&Lib_Systeme::SetFreeSpaceReader>;
using IniSettleScope = HookScope<&Lib_Systeme::IniCache::SetSettleMs>;
using IniDamageNoticeScope = HookScope<&Lib_Systeme::IniDamage::SetNotice>;
using SelectBaseModalScope = VariableScope<std::function<void(FrmSelectBase&)>>;
using SelectSvfcnModalScope = VariableScope<std::function<void(FrmSelectSVFCN&)>>;

// The addresses the recording URL opener was asked to open, in order; the opener answers success.
inline std::vector<QUrl>& OpenedUrlsRecorded() {
    static std::vector<QUrl> opened;
    return opened;
}
inline Lib_Systeme::DesktopOpening RecordUrlOpening(const QUrl& url) {
    OpenedUrlsRecorded().push_back(url);
    return {Lib_Systeme::kDesktopOpened, {}};
}
