// The loading of sdl_calls.h, from the library of the major version of the headers the player was
// built with.
#include "platform/audio/sdl_calls.h"

#include <QLibrary>
#include <type_traits>

namespace Audio::Engine {
namespace {

SdlCalls Load() {
    SdlCalls calls;
    // SDL 2's library is "libSDL2-2.0.so.0". It stays loaded for the rest of the run: SDL's
    // threads and devices live in it.
    QLibrary sdl(QStringLiteral("SDL2-2.0"), 0);
    if (!sdl.load()) return calls;
    bool found = true;
    const auto resolve = [&sdl, &found](const char* name, auto& call) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(sdl.resolve(name));
        found = found && call != nullptr;
    };
    resolve("SDL_GetVersion", calls.SDL_GetVersion);
    resolve("SDL_SetHint", calls.SDL_SetHint);
    resolve("SDL_InitSubSystem", calls.SDL_InitSubSystem);
    resolve("SDL_QuitSubSystem", calls.SDL_QuitSubSystem);
    resolve("SDL_GetNumAudioDevices", calls.SDL_GetNumAudioDevices);
    resolve("SDL_GetAudioDeviceName", calls.SDL_GetAudioDeviceName);
    resolve("SDL_OpenAudioDevice", calls.SDL_OpenAudioDevice);
    resolve("SDL_PauseAudioDevice", calls.SDL_PauseAudioDevice);
    resolve("SDL_LockAudioDevice", calls.SDL_LockAudioDevice);
    resolve("SDL_UnlockAudioDevice", calls.SDL_UnlockAudioDevice);
    resolve("SDL_CloseAudioDevice", calls.SDL_CloseAudioDevice);
    calls.loaded = found;
    return calls;
}

}  // namespace

const SdlCalls& Sdl() {
    static const SdlCalls calls = Load();
    return calls;
}

}  // namespace Audio::Engine
