// German.
#include "platform/languages/languages.h"

// Catalogue for tag "de", second in the tag-ordered list after "ar". Because rightToLeft is false,
// the dialogs are not mirrored. A fontCharset of DEFAULT_CHARSET leaves the requested font's
// lfCharSet alone, and a null fontFace keeps the face and height the controls were laid out for,
// so CreateLanguageFont returns the font as described. Each %1 or %2 marks where an argument goes.
// ItemNotFound and RefusedName break the line before %1, so the file name starts a line of its
// own. The quotes around „Installieren“ are the German low-high pair.
const Language kGerman = {
    .tag = "de",
    .rightToLeft = false,
    .fontCharset = 1,  // DEFAULT_CHARSET
    .fontFace = nullptr,
    .texts =
        {
            .ProcessLabel = "Fortschritt:",
            .FolderLabel = "Zielordner:",
            .ExitButton = "Beenden",
            .InstallButton = "Installieren",
            .HeaderTitle = "Programminstallation",
            .HeaderPrompt = "Ordner wählen und auf „Installieren“ klicken",
            .GoToFolderOption = "Programmordner nach der Installation öffnen",
            .ChooseButton = "Ändern...",
            .RunOption = "Programm starten",
            .ChooseFolderPrompt = "Ordner auswählen",
            .NoDataFile = "Die Datendatei wurde nicht gefunden.",
            .NoOwnDataFile = "Die Datendatei dieses Installationsprogramms wurde nicht gefunden%1. Beschaffen Sie eine neue Kopie des Installationsprogramms.",
            .VolumeOfVolumes = " (%1 von %2)",
            .ItemNotFound = "Datei nicht gefunden \r\n%1",
            .BadSignature = "Die Datendatei hat eine ungültige Signatur",
            .ArchiveUnreadable = "Die Datendatei kann nicht gelesen werden",
            .CannotCreateFolder = "Der Ordner kann nicht erstellt werden",
            .RefusedName = "Ungültiger Dateiname \r\n%1",
            .DamagedData = "Die Datendatei ist beschädigt: %1. Beschaffen Sie eine neue Kopie des Installationsprogramms.",
            .WarningCaption = "Warnung",
            .OkButton = "OK",
            .FullStop = ".",
            .CannotCreateFile = "Die Datei %1 kann nicht erstellt werden",
            .CannotOpenFile = "Die Datei %1 kann nicht geöffnet werden",
            .StreamReadError = "Lesefehler",
            .StreamWriteError = "Schreibfehler",
            .UnableToCreateDirectory = "Der Ordner kann nicht erstellt werden",
        },
};
