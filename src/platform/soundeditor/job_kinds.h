// The editor's jobs, numbered as its state value gives them, with the status text of each as the
// montage window shows it ("Export en cours: 42 %").
#pragma once

#include <cstdint>

namespace SoundEditor::Engine {

enum class Job : int32_t { None = 0, Load = 1, Analysis = 2, Mix = 3, Export = 4 };

inline constexpr const char* kJobTexts[] = {"", "Chargement", "Analyse", "Mixage en cours",
                                            "Export en cours"};

}  // namespace SoundEditor::Engine
