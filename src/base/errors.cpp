#include "base/errors.h"

#include "base/sys_file.h"

namespace vk {

std::string EInOutError::MessageFor(int code) {
  switch (code) {
    case 2: return "Fichier introuvable";
    case 3: return "Nom de fichier incorrect";
    case 4: return "Trop de fichiers ouverts";
    case 5: return "Accès au fichier refusé";
    case 100: return "Lecture au-delà de la fin de fichier";
    case 101: return "Disque plein";
    case 106: return "Saisie numérique incorrecte";
    default: return std::string("Erreur E/S ") + std::to_string(code);
  }
}

EInOutError::EInOutError(int code) : EVornakelpidError(MessageFor(code)), code_(code) {}

EConvertError EConvertError::NotAnInteger(const std::string& text) {
  return EConvertError("'" + text + "' n'est pas une valeur entière correcte");
}

EFOpenError::EFOpenError(const std::string& path, int code)
    : EVornakelpidError("Impossible d'ouvrir le fichier \"" + AbsolutePath(path) + "\". " +
                        SystemErrorText(code)) {}

EFCreateError::EFCreateError(const std::string& path, int code)
    : EVornakelpidError("Impossible de créer le fichier \"" + AbsolutePath(path) + "\". " +
                        SystemErrorText(code)) {}

EInvalidGraphic::EInvalidGraphic() : EVornakelpidError("Image bitmap incorrecte") {}

EReadError::EReadError() : EVornakelpidError("Erreur de lecture du flux") {}

EWriteError::EWriteError() : EVornakelpidError("Erreur d'écriture dans le flux") {}

EOSError::EOSError(int code)
    : EVornakelpidError(std::string("Erreur système.  Code : ") + std::to_string(code) + ".\n" +
                        SystemErrorText(code)),
      code_(code) {}

}  // namespace vk
