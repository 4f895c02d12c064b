// Every state record of the program, listed once with its one instance: the instances are defined
// from this list, and a fresh run assigns each of them afresh from it, so a new record is never
// left out of either.
#pragma once

#include "state/bya_state.h"
#include "state/db_state.h"
#include "state/log_state.h"
#include "state/montage_link.h"
#include "state/musicstory_state.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/shell_state.h"
#include "state/site_state.h"
#include "state/sound_state.h"
#include "state/viewers_state.h"

// X(type, instance) for each record.
#define KX7_STATE_RECORDS(X)                          \
    X(ProgramState, Program)                          \
    X(SiteState, Site)                                \
    X(SettingsState, Settings)                        \
    X(ShellState, Shell)                              \
    X(ByaStateRecord, ByaState)                       \
    X(LogStateRecord, LogState)                       \
    X(DbState, Db)                                    \
    X(SoundState, Sound)                              \
    X(MontageLinkRecord, MontageLink)                 \
    X(MusicStoryStateRecord, MusicStoryState)         \
    X(MusicStoryBusyFlagsRecord, MusicStoryBusyFlags) \
    X(ViewersState, Viewers)
