// The failures of opening a file or an address with the desktop, by the result code the suite's
// programs have always known them by (a code of 32 or less), with the error number and the French
// text they are reported with.
#pragma once

#include <array>
#include <cstdint>

namespace Lib_Systeme::OpenErrors {

// number 0: an application-defined error, reported as 1048 plus the code.
struct OpenError {
    int32_t code;
    int32_t number;
    const char* text;  // UTF-8
};

inline constexpr int32_t kPathNotFoundNumber = 53;

inline constexpr std::array kTable{
    OpenError{0, 7, "Dépassement de mémoire"},
    OpenError{8, 7, "Dépassement de mémoire"},
    OpenError{2, 53, "Chemin d'accès non trouvé"},
    OpenError{3, 76, "Chemin d'accès non trouvé"},
    OpenError{5, 75, "Violation de partage: Erreur d'accès au Dossier/Fichier"},
    OpenError{26, 75, "Violation de partage: Erreur d'accès au Dossier/Fichier"},
    OpenError{11, 0, "Cet exécutable est invalide ou corrompu"},
    OpenError{27, 0, "Il n'y a aucune application associée à ce type de fichier"},
    OpenError{31, 0, "Il n'y a aucune application associée à ce type de fichier"},
    OpenError{28, 286,
              "Le fichier ne peut être ouvert car le délai d'attente est dépassé. Réessayez plus "
              "tard"},
    OpenError{
        29, 285,
        "Le fichier ne peut être ouvert car la transaction DDE a échoué. Réessayez plus tard"},
    OpenError{30, 285,
              "Le fichier ne peut être ouvert car l'application est occupée. Réessayez plus tard"},
    OpenError{32, 48, "Le fichier dll ne peut être trouvé"},
};

inline constexpr OpenError kOther{0, 0,
                                  "Erreur à l'ouverture ou l'impression du fichier sélectionné"};

// The desktop opener's exit statuses (xdg-open's), by the result code each stands for. A status
// not listed (a signal, a status of its own) is an "any other" failure.
struct OpenerStatus {
    int status;
    int32_t code;
};
inline constexpr int32_t kOtherFailure = 1;
inline constexpr std::array kOpenerStatuses{
    OpenerStatus{1, kOtherFailure},  // its arguments were refused
    OpenerStatus{2, 2},              // the file does not exist
    OpenerStatus{3, 31},             // no program to open it with
    OpenerStatus{4, 27},             // the program it chose failed, or found none
    OpenerStatus{5, 5},              // the file may not be read
    OpenerStatus{6, 5},              // a file may not be written
};

constexpr int32_t CodeOfOpenerStatus(int status) {
    for (const OpenerStatus& known : kOpenerStatuses) {
        if (known.status == status) return known.code;
    }
    return kOtherFailure;
}

constexpr const OpenError& Of(int32_t code) {
    for (const OpenError& error : kTable) {
        if (error.code == code) return error;
    }
    return kOther;
}

}  // namespace Lib_Systeme::OpenErrors
