// The one instance of each state record.
#include "state/program_state.h"

#include "state/bya_state.h"
#include "state/db_state.h"
#include "state/log_state.h"
#include "state/montage_link.h"
#include "state/musicstory_state.h"
#include "state/settings_state.h"
#include "state/shell_state.h"
#include "state/site_state.h"
#include "state/sound_state.h"

ProgramState Program;
SiteState Site;
SettingsState Settings;
ShellState Shell;
ByaStateRecord ByaState;
LogStateRecord LogState;
DbState Db;
SoundState Sound;
MontageLinkRecord MontageLink;
MusicStoryStateRecord MusicStoryState;
MusicStoryBusyFlagsRecord MusicStoryBusyFlags;
