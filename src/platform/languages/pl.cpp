// Polish.
#include "platform/languages/languages.h"

// Catalogue for tag "pl", ninth in the list. It is laid out left to right. Its DEFAULT_CHARSET and
// null fontFace make CreateLanguageFont return the requested font unchanged. HeaderPrompt puts the
// button name in Polish quotes, „Zainstaluj”. VolumeOfVolumes keeps the leading space before its
// parentheses: with 2 and 4 it reads " (2 z 4)". In NoOwnDataFile, %1 sits directly after
// "instalatora" and before the full stop, so any separating space has to come from the inserted
// text.
const Language kPolish = {
    .tag = "pl",
    .rightToLeft = false,
    .fontCharset = 1,  // DEFAULT_CHARSET
    .fontFace = nullptr,
    .texts =
        {
            .ProcessLabel = "Postęp:",
            .FolderLabel = "Folder docelowy:",
            .ExitButton = "Zakończ",
            .InstallButton = "Zainstaluj",
            .HeaderTitle = "Instalacja programu",
            .HeaderPrompt = "Wybierz folder i kliknij „Zainstaluj”",
            .GoToFolderOption = "Otwórz folder programu po zakończeniu instalacji",
            .ChooseButton = "Przeglądaj...",
            .RunOption = "Uruchom program",
            .ChooseFolderPrompt = "Wybierz folder",
            .NoDataFile = "Nie znaleziono pliku danych.",
            .NoOwnDataFile = "Nie znaleziono pliku danych tego instalatora%1. Pobierz nową kopię instalatora.",
            .VolumeOfVolumes = " (%1 z %2)",
            .ItemNotFound = "Nie znaleziono pliku \r\n%1",
            .BadSignature = "Plik danych ma nieprawidłową sygnaturę",
            .ArchiveUnreadable = "Nie można odczytać pliku danych",
            .CannotCreateFolder = "Nie można utworzyć folderu",
            .RefusedName = "Nieprawidłowa nazwa pliku \r\n%1",
            .DamagedData = "Plik danych jest uszkodzony: %1. Pobierz nową kopię instalatora.",
            .WarningCaption = "Ostrzeżenie",
            .OkButton = "OK",
            .FullStop = ".",
            .CannotCreateFile = "Nie można utworzyć pliku %1",
            .CannotOpenFile = "Nie można otworzyć pliku %1",
            .StreamReadError = "Błąd odczytu",
            .StreamWriteError = "Błąd zapisu",
            .UnableToCreateDirectory = "Nie można utworzyć folderu",
        },
};
