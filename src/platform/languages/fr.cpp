// French, with the no-break space French puts before a colon.
#include "platform/languages/languages.h"

// Catalogue for tag "fr", fifth in the list. Its font fields leave the requested font as
// described, and the dialogs are not mirrored. The space before a colon also appears in the middle
// of DamagedData ("endommagé : %1"), and the button name in HeaderPrompt sits inside guillemets
// with spaces on their inner sides, « Installer ». VolumeOfVolumes keeps the leading space: with 2
// and 5 it reads " (2 sur 5)". ItemNotFound and RefusedName end with "\r\n%1", so the file name is
// shown on a line of its own.
const Language kFrench = {
    .tag = "fr",
    .rightToLeft = false,
    .fontCharset = 1,  // DEFAULT_CHARSET
    .fontFace = nullptr,
    .texts =
        {
            .ProcessLabel = "Progression :",
            .FolderLabel = "Dossier cible :",
            .ExitButton = "Quitter",
            .InstallButton = "Installer",
            .HeaderTitle = "Installation",
            .HeaderPrompt = "Choisissez un dossier et cliquez sur « Installer »",
            .GoToFolderOption = "Ouvrir le dossier du programme après l'installation",
            .ChooseButton = "Parcourir...",
            .RunOption = "Lancer le programme",
            .ChooseFolderPrompt = "Choisissez un dossier",
            .NoDataFile = "Le fichier de données est introuvable.",
            .NoOwnDataFile = "Le fichier de données de ce programme d'installation est introuvable%1. Procurez-vous une nouvelle copie du programme d'installation.",
            .VolumeOfVolumes = " (%1 sur %2)",
            .ItemNotFound = "Fichier introuvable \r\n%1",
            .BadSignature = "La signature du fichier de données n'est pas valide",
            .ArchiveUnreadable = "Le fichier de données ne peut pas être lu",
            .CannotCreateFolder = "Impossible de créer le dossier",
            .RefusedName = "Nom de fichier non valide \r\n%1",
            .DamagedData = "Le fichier de données est endommagé : %1. Procurez-vous une nouvelle copie du programme d'installation.",
            .WarningCaption = "Avertissement",
            .OkButton = "OK",
            .FullStop = ".",
            .CannotCreateFile = "Impossible de créer le fichier %1",
            .CannotOpenFile = "Impossible d'ouvrir le fichier %1",
            .StreamReadError = "Erreur de lecture",
            .StreamWriteError = "Erreur d'écriture",
            .UnableToCreateDirectory = "Impossible de créer le dossier",
        },
};
