// The loading of sdl_calls.h, from the library of the major version of the headers the player was
// built with.
#include "platform/audio/sdl_calls.h"

#include "platform/libraries/loaded_library.h"

namespace Audio::Engine {
namespace {

void ResolveAll(Libraries::Library& sdl, SdlCalls& calls) {
    sdl.Resolve("SDL_GetVersion", calls.SDL_GetVersion);
    sdl.Resolve("SDL_SetHint", calls.SDL_SetHint);
    sdl.Resolve("SDL_InitSubSystem", calls.SDL_InitSubSystem);
    sdl.Resolve("SDL_QuitSubSystem", calls.SDL_QuitSubSystem);
    sdl.Resolve("SDL_GetNumAudioDevices", calls.SDL_GetNumAudioDevices);
    sdl.Resolve("SDL_GetAudioDeviceName", calls.SDL_GetAudioDeviceName);
    sdl.Resolve("SDL_OpenAudioDevice", calls.SDL_OpenAudioDevice);
    sdl.Resolve("SDL_PauseAudioDevice", calls.SDL_PauseAudioDevice);
    sdl.Resolve("SDL_LockAudioDevice", calls.SDL_LockAudioDevice);
    sdl.Resolve("SDL_UnlockAudioDevice", calls.SDL_UnlockAudioDevice);
    sdl.Resolve("SDL_CloseAudioDevice", calls.SDL_CloseAudioDevice);
}

SdlCalls Load() {
    SdlCalls calls;
    // SDL 2's library is "libSDL2-2.0.so.0". It stays loaded for the rest of the run: SDL's
    // threads and devices live in it.
    Libraries::Library sdl("SDL2-2.0", 0);
    if (sdl.Load()) ResolveAll(sdl, calls);
    calls.loaded = sdl.Usable();
    return calls;
}

}  // namespace

const SdlCalls& Sdl() {
    static const SdlCalls calls = Load();
    return calls;
}

}  // namespace Audio::Engine
