// The SDL functions the audio player calls, taken from SDL's library at their first use instead
// of being linked: linked, SDL and the sound and display libraries it needs would be loaded at
// every start of the main program, whether a sound is ever played or not.
#pragma once

#include <SDL.h>

namespace Audio::Engine {

struct SdlCalls {
    decltype(&::SDL_GetVersion) SDL_GetVersion = nullptr;
    decltype(&::SDL_SetHint) SDL_SetHint = nullptr;
    decltype(&::SDL_InitSubSystem) SDL_InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem = nullptr;
    decltype(&::SDL_GetNumAudioDevices) SDL_GetNumAudioDevices = nullptr;
    decltype(&::SDL_GetAudioDeviceName) SDL_GetAudioDeviceName = nullptr;
    decltype(&::SDL_OpenAudioDevice) SDL_OpenAudioDevice = nullptr;
    decltype(&::SDL_PauseAudioDevice) SDL_PauseAudioDevice = nullptr;
    decltype(&::SDL_LockAudioDevice) SDL_LockAudioDevice = nullptr;
    decltype(&::SDL_UnlockAudioDevice) SDL_UnlockAudioDevice = nullptr;
    decltype(&::SDL_CloseAudioDevice) SDL_CloseAudioDevice = nullptr;
    // Every call was found in the library of the major version the player was built with. When
    // not, none may be made: the audio subsystem cannot be held, so no device opens.
    bool loaded = false;
};

// The calls, loaded at the first use; they stay loaded for the rest of the run.
const SdlCalls& Sdl();

}  // namespace Audio::Engine
